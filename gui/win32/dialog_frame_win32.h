#ifndef BRENOK_GUI_WIN32_DIALOG_FRAME_WIN32_H_
#define BRENOK_GUI_WIN32_DIALOG_FRAME_WIN32_H_

#include <windows.h>

#include <string>

#include "app/dialogs_layout.h"

namespace brenok {

// The program's title in its boxes.
inline constexpr wchar_t kBoxTitle[] = L"ブレノク";

// Pixels at `dpi` for a length in twips: 1440 twips to an inch, so 15
// twips a pixel at 96 DPI.
inline int TwipsToDevicePixels(int twips, UINT dpi) {
  return MulDiv(twips, static_cast<int>(dpi), 1440);
}

// The DPI of `window`'s monitor (96 when the system cannot say).
UINT WindowDpi(HWND window);

// The text of a window or control.
std::wstring WindowTextOf(HWND window);

// The system's message font for dialog controls; the caller deletes it.
HFONT MakeMessageFont();

// A modal dialog with no controls of its own, titled `title` and with the
// frame `style`; `proc` lays out its controls on WM_INITDIALOG, where
// `param` arrives as the lParam. Returns EndDialog's result.
INT_PTR RunEmptyDialog(HWND owner, const std::wstring& title, DWORD style, DLGPROC proc,
                       LPARAM param);

// A place and size in twips.
struct TwipsBox {
  int left;
  int top;
  int width;
  int height;
};
inline TwipsBox BoxOf(const DialogControl& c) { return {c.left, c.top, c.width, c.height}; }

// A child control of `dialog` at `box`, in the dialog's DPI, with `font`.
HWND CreateControl(HWND dialog, const wchar_t* window_class, const std::wstring& text, DWORD style,
                   int id, const TwipsBox& box, HFONT font);

// Sizes `dialog` so that its client area is `size` (in twips: the layouts
// place their lowest controls within that height, which a frame and caption
// taken from it would hide) and centres it over `over` (the work area of the
// primary monitor when null), on that monitor.
void PlaceDialog(HWND dialog, TwipsSize size, HWND over);

}  // namespace brenok

#endif  // BRENOK_GUI_WIN32_DIALOG_FRAME_WIN32_H_
