#ifndef BRENOK_GUI_WIN32_VERSION_DIALOG_WIN32_H_
#define BRENOK_GUI_WIN32_VERSION_DIALOG_WIN32_H_

#include <windows.h>

namespace brenok {

// The resource number of the program's icon.
inline constexpr int kIconResourceId = 1;

// The version dialog on Win32, laid out from its twips layout at the
// window's DPI, centred on the screen, owned by `owner` so that it has no
// taskbar button; modal, closed by OK or Enter.
void RunVersionDialogView(HWND owner);

}  // namespace brenok

#endif  // BRENOK_GUI_WIN32_VERSION_DIALOG_WIN32_H_
