#ifndef BRENOK_GUI_QT_QT_SHELL_H_
#define BRENOK_GUI_QT_QT_SHELL_H_

#include <string>

#include "app/dialogs_extension.h"
#include "app/shell_services.h"

class QWidget;

namespace brenok {

// The boxes and dialogs of the desktop program, as services so that tests
// replace them: a real modal box would wait for a user forever.
class DesktopDialogs : public ShellServices {
 public:
  // A modal box with `text`, OK only, no icon, title "ブレノク", the drop
  // window left where it is (the extension dialog's refusals).
  virtual void ShowPlainMessage(const std::string& text) = 0;
  // The extension dialog over `model`, modal; returns when it has closed.
  virtual void RunExtensionDialog(ExtensionDialog& model) = 0;
  // The version dialog, modal.
  virtual void RunVersionDialog() = 0;
};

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
