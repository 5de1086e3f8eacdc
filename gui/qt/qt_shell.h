#ifndef BRENOK_GUI_QT_QT_SHELL_H_
#define BRENOK_GUI_QT_QT_SHELL_H_

#include <string>

#include "app/desktop_dialogs.h"

class QWidget;

namespace brenok {

// The Qt boxes and dialogs. Input boxes and the dialogs are placed over
// `owner` (the drop window); message boxes have no owner.
class QtDialogs final : public DesktopDialogs {
 public:
  explicit QtDialogs(QWidget* owner = nullptr) : owner_(owner) {}
  void set_owner(QWidget* owner) { owner_ = owner; }

  void ShowMessage(const std::string& text) override;
  std::string InputBox(const std::string& prompt, const std::string& initial) override;
  std::string ChooseFolder(const std::string& title) override;
  void ShowPlainMessage(const std::string& text) override;
  void RunExtensionDialog(ExtensionDialog& model) override;
  void RunVersionDialog() override;

 private:
  QWidget* owner_;
};

}  // namespace brenok

#endif  // BRENOK_GUI_QT_QT_SHELL_H_
