#ifndef BRENOK_GUI_QT_DISPLAY_CHECK_H_
#define BRENOK_GUI_QT_DISPLAY_CHECK_H_

#include <string>

namespace brenok {

// Chooses the Qt platform and makes sure it can reach a display, before any
// Qt object exists (Qt aborts the process when it cannot). On a Wayland
// session with XWayland the X11 platform is taken unless the user chose one:
// a Wayland client can neither place itself nor stay on top. Returns the
// message to print when there is no display, "" when the program can go on.
std::string PrepareDisplay();

}  // namespace brenok

#endif  // BRENOK_GUI_QT_DISPLAY_CHECK_H_
