/*
 * Builds modal dialogs in code, without dialog resources. RunEmptyDialog starts one from a
 * template in memory that has no controls; on WM_INITDIALOG the caller's procedure gives it its
 * size with PlaceDialog and fills it with CreateControl. Both convert twips at the DPI that
 * WindowDpi reports for the dialog, so the frame and its contents scale together.
 */
#include "gui/win32/dialog_frame_win32.h"

#include <algorithm>
#include <vector>

namespace brenok {

UINT WindowDpi(HWND window) {
  const UINT dpi = window != nullptr ? GetDpiForWindow(window) : 0;
  return dpi != 0 ? dpi : USER_DEFAULT_SCREEN_DPI;
}

std::wstring WindowTextOf(HWND window) {
  // One more for the terminating null that GetWindowTextW writes; the resize then cuts the string
  // to the characters really copied.
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

HFONT MakeMessageFont() {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
    // A stock font need not be deleted, but DeleteObject on one does no harm, so callers can treat
    // both results alike.
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  }
  return CreateFontIndirectW(&metrics.lfMessageFont);
}

INT_PTR RunEmptyDialog(HWND owner, const std::wstring& title, DWORD style, DLGPROC proc,
                       LPARAM param) {
  // DLGTEMPLATE, then the menu, class and title arrays; the template must be
  // aligned to a DWORD, which the vector's storage is.
  std::vector<WORD> words(sizeof(DLGTEMPLATE) / sizeof(WORD) + 3 + title.size(), 0);
  auto* dialog = reinterpret_cast<DLGTEMPLATE*>(words.data());
  dialog->style = style;
  // A provisional size in dialog units, replaced when the procedure calls PlaceDialog.
  dialog->cx = 100;
  dialog->cy = 50;
  WORD* title_words = words.data() + sizeof(DLGTEMPLATE) / sizeof(WORD) + 2;
  for (size_t i = 0; i < title.size(); ++i) title_words[i] = static_cast<WORD>(title[i]);
  return DialogBoxIndirectParamW(GetModuleHandleW(nullptr), dialog, owner, proc, param);
}

HWND CreateControl(HWND dialog, const wchar_t* window_class, const std::wstring& text, DWORD style,
                   int id, const TwipsBox& control, HFONT font) {
  const UINT dpi = WindowDpi(dialog);
  // For a child window the menu argument carries the control's number, which GetDlgItem and
  // WM_COMMAND use.
  HWND child = CreateWindowExW(
      0, window_class, text.c_str(), WS_CHILD | WS_VISIBLE | style,
      TwipsToDevicePixels(control.left, dpi), TwipsToDevicePixels(control.top, dpi),
      TwipsToDevicePixels(control.width, dpi), TwipsToDevicePixels(control.height, dpi), dialog,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
  // The control does not take the font over, so the font must outlive it.
  if (child != nullptr && font != nullptr)
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return child;
}

void PlaceDialog(HWND dialog, TwipsSize size, HWND over) {
  const UINT dpi = WindowDpi(dialog);
  RECT frame{0, 0, TwipsToDevicePixels(size.width, dpi), TwipsToDevicePixels(size.height, dpi)};
  // Grows the client rectangle outwards by the frame and caption, so left and top may turn
  // negative; only the differences are used below.
  AdjustWindowRectExForDpi(&frame, static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_STYLE)), FALSE,
                           static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_EXSTYLE)), dpi);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  RECT area{};
  if (over != nullptr) {
    GetWindowRect(over, &area);
  } else {
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  }
  int left = (area.left + area.right - width) / 2;
  int top = (area.top + area.bottom - height) / 2;
  // Kept on the monitor, so that a window near an edge does not push the
  // dialog off it.
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (GetMonitorInfoW(MonitorFromRect(&area, MONITOR_DEFAULTTONEAREST), &monitor)) {
    const RECT& work = monitor.rcWork;
    // The maximum is taken last, so a dialog wider than the work area keeps its left edge visible;
    // the same holds for the top.
    left =
        std::max(static_cast<int>(work.left), std::min(left, static_cast<int>(work.right) - width));
    top =
        std::max(static_cast<int>(work.top), std::min(top, static_cast<int>(work.bottom) - height));
  }
  SetWindowPos(dialog, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace brenok
