#ifndef BRENOK_APP_DESKTOP_DIALOGS_H_
#define BRENOK_APP_DESKTOP_DIALOGS_H_

#include <string>

#include "app/dialogs_extension.h"
#include "app/shell_services.h"

namespace brenok {

// The boxes and dialogs of the desktop program, as a service of the shell so
// that tests replace them: a real modal box would wait for a user forever.
// All texts are UTF-8.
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

}  // namespace brenok

#endif  // BRENOK_APP_DESKTOP_DIALOGS_H_
