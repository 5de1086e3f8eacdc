#ifndef BRENOK_GUI_WIN32_DROP_WINDOW_WIN32_H_
#define BRENOK_GUI_WIN32_DROP_WINDOW_WIN32_H_

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/window_feedback.h"
#include "app/window_view.h"
#include "platform/feedback.h"

namespace brenok {

// The window class of the drop window, by which tests find it.
inline constexpr wchar_t kDropWindowClass[] = L"BrenokDropWindow";

// The drop window on Win32: a WS_POPUP window that stays on top and has no
// taskbar button (WS_EX_TOPMOST | WS_EX_TOOLWINDOW), shows its picture from
// a persistent device-independent bitmap (the progress band is drawn into
// it), takes file drops (WM_DROPFILES), moves with the left button through
// the system's own move loop and asks for the menu on right-button release.
// It holds no rule: what a drop, a close or a menu does is decided by
// whoever is given the callbacks.
class Win32DropWindow final : public DropWindowView, public BandCanvas {
 public:
  explicit Win32DropWindow(HINSTANCE instance);
  ~Win32DropWindow() override;
  Win32DropWindow(const Win32DropWindow&) = delete;
  Win32DropWindow& operator=(const Win32DropWindow&) = delete;

  HWND hwnd() const { return hwnd_; }

  // The paths of a drop (UTF-8), in the order the drop delivered them.
  std::function<void(std::vector<std::string>)> on_files_dropped;
  // The right button was released at `screen` (desktop pixels).
  std::function<void(POINT screen)> on_menu_requested;
  // The window is asked to close (WM_CLOSE: the system's close keystroke or
  // another program); the callback runs the closing steps.
  std::function<void()> on_close_requested;

  // DropWindowView
  void MoveTo(PixelPoint top_left) override;
  PixelPoint Position() const override;
  int Dpi() const override;
  bool IsOnScreen(PixelPoint point) const override;
  ShapeOutcome ApplyShape(const std::array<ShapeRect, kShapeRectCount>& rects) override;
  void Show() override;
  void Hide() override;
  void RaiseTopmost() override;
  void LowerToBottom() override;

  // BandCanvas: draws into the bitmap and repaints at once.
  void FillBand(const ShapeRect& rect, Rgb colour) override;

  // The colour of the bitmap's pixel in column `x`, row `y`.
  Rgb ImagePixel(int x, int y) const;

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam);
  void TakeDrop(HDROP drop);
  // The menu asked for from the keyboard, where the window model places it.
  void OpenMenuFromKeyboard();

  HWND hwnd_ = nullptr;
  HDC image_dc_ = nullptr;
  HBITMAP image_ = nullptr;
  HGDIOBJ old_bitmap_ = nullptr;
  uint32_t* bits_ = nullptr;  // 32 x 32, top row first, 0x00RRGGBB
};

// The shape of the drop window from the region data block: the region made
// with ExtCreateRegion and given to the window with SetWindowRgn.
ShapeOutcome ApplyRegionData(HWND window);

}  // namespace brenok

#endif  // BRENOK_GUI_WIN32_DROP_WINDOW_WIN32_H_
