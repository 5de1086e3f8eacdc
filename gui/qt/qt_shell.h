#ifndef BRENOK_GUI_QT_QT_SHELL_H_
#define BRENOK_GUI_QT_QT_SHELL_H_

#include <memory>
#include <string>

#include "app/desktop_dialogs.h"

class QFileDialog;
class QInputDialog;
class QWidget;

namespace brenok {

// The input box "ブレノク" with `prompt`, the field holding `initial`, and
// the buttons "OK" and "キャンセル", not yet shown.
std::unique_ptr<QInputDialog> MakeInputBox(QWidget* owner, const std::string& prompt,
                                           const std::string& initial);
// The folder chooser titled `title`, showing `start_folder` (UTF-8), for
// folders only, not yet shown.
std::unique_ptr<QFileDialog> MakeFolderChooser(QWidget* owner, const std::string& title,
                                               const std::string& start_folder);

// The Qt boxes and dialogs. Input boxes and the dialogs are placed over
// `owner` (the drop window); message boxes have no owner.
class QtDialogs final : public DesktopDialogs {
 public:
  explicit QtDialogs(QWidget* owner = nullptr) : owner_(owner) {}
  void set_owner(QWidget* owner) { owner_ = owner; }

  void ShowMessage(const std::string& text) override;
  std::string InputBox(const std::string& prompt, const std::string& initial) override;
  std::string ChooseFolder(const std::string& title, const std::string& start_folder) override;
  void ShowPlainMessage(const std::string& text) override;
  void RunExtensionDialog(ExtensionDialog& model) override;
  void RunVersionDialog() override;

 private:
  QWidget* owner_;
};

}  // namespace brenok

#endif  // BRENOK_GUI_QT_QT_SHELL_H_
