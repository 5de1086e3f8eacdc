#ifndef BRENOK_APP_SHELL_SERVICES_H_
#define BRENOK_APP_SHELL_SERVICES_H_

#include <string>

namespace brenok {

// What the intake and the window, menu and dialog models ask of the desktop
// shell. The desktop program implements it with its toolkit; tests use
// recording fakes. All texts are UTF-8.
class ShellServices {
 public:
  virtual ~ShellServices() = default;
  // A modal box with `text`, an OK button only, no icon and the title
  // "ブレノク". The drop window leaves the topmost band while it is shown.
  virtual void ShowMessage(const std::string& text) = 0;
  // A modal input box titled "ブレノク" with `prompt` and the field filled
  // with `initial`. Returns the text entered, or "" when cancelled.
  virtual std::string InputBox(const std::string& prompt, const std::string& initial) = 0;
  // A folder chooser titled `title`, opened at `start_folder` where the
  // toolkit lets it start somewhere. Returns the chosen folder, or "" when
  // cancelled.
  virtual std::string ChooseFolder(const std::string& title, const std::string& start_folder) = 0;
};

}  // namespace brenok

#endif  // BRENOK_APP_SHELL_SERVICES_H_
