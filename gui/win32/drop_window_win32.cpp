/*
 * A borderless topmost window that shows a picture held in a 32-bit bitmap in memory. The
 * constructor fills the bitmap and creates the window; FillBand changes the bitmap's pixels
 * directly, and painting merely copies it, so what was drawn survives later repaints. Proc finds
 * the object through the window's user data and passes messages to Handle, which turns clicks,
 * keys, drops and close requests into callbacks, skipping those not set. That link is made at
 * WM_NCCREATE and cut before the window is destroyed.
 */
#include "gui/win32/drop_window_win32.h"

#include <shellapi.h>

#include <algorithm>

#include "app/dialogs_version.h"
#include "app/picture.h"
#include "app/window_shape.h"
#include "gui/win32/dialog_frame_win32.h"
#include "platform/wide_string_win32.h"

namespace brenok {

namespace {

// Packs as 0x00RRGGBB, the layout of a 32-bit BI_RGB bitmap, where COLORREF has red lowest: {255,
// 128, 0} gives 0x00FF8000.
uint32_t Packed(Rgb c) {
  return (static_cast<uint32_t>(c.r) << 16) | (static_cast<uint32_t>(c.g) << 8) | c.b;
}

void RegisterDropWindowClass(HINSTANCE instance, WNDPROC proc) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = proc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
  wc.lpszClassName = kDropWindowClass;
  RegisterClassExW(&wc);  // fails harmlessly when registered already
}

}  // namespace

ShapeOutcome ApplyRegionData(HWND window, const std::array<ShapeRect, kShapeRectCount>& rects) {
  const auto data = RegionDataBlock(rects);
  // The identity transform keeps the rectangles' coordinates unscaled; the other members stay
  // zero, so there is no shear or shift.
  XFORM identity{};
  identity.eM11 = 1.0f;
  identity.eM22 = 1.0f;
  HRGN region = ExtCreateRegion(&identity, static_cast<DWORD>(data.size()),
                                reinterpret_cast<const RGNDATA*>(data.data()));
  if (region == nullptr) return ShapeOutcome::kRegionFailed;
  // Ownership passes to the system only on success; after a refusal the region is still ours to
  // delete.
  if (SetWindowRgn(window, region, TRUE) == 0) {
    DeleteObject(region);
    return ShapeOutcome::kWindowRefused;
  }
  // The region belongs to the window now.
  return ShapeOutcome::kShaped;
}

Win32DropWindow::Win32DropWindow(HINSTANCE instance) {
  RegisterDropWindowClass(instance, &Proc);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = kPictureSize;
  info.bmiHeader.biHeight = -kPictureSize;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  image_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  bits_ = static_cast<uint32_t*>(bits);
  image_dc_ = CreateCompatibleDC(nullptr);
  // The bitmap stays selected for the object's whole life as the source for painting; the previous
  // one is kept to be put back before the DC is deleted.
  if (image_ != nullptr) old_bitmap_ = SelectObject(image_dc_, image_);
  if (bits_ != nullptr) {
    for (int y = 0; y < kPictureSize; ++y) {
      for (int x = 0; x < kPictureSize; ++x)
        bits_[y * kPictureSize + x] = Packed(PicturePixel(x, y));
    }
  }
  // `this` travels as the creation parameter, which Proc picks up at WM_NCCREATE. WS_EX_TOOLWINDOW
  // keeps the window off the taskbar, and without WS_VISIBLE it stays hidden until shown.
  hwnd_ = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_ACCEPTFILES, kDropWindowClass,
                          WideFromUtf8(kProgramName).c_str(), WS_POPUP, 0, 0, kPictureSize,
                          kPictureSize, nullptr, nullptr, instance, this);
  if (hwnd_ != nullptr) DragAcceptFiles(hwnd_, TRUE);
}

Win32DropWindow::~Win32DropWindow() {
  if (hwnd_ != nullptr) {
    // Messages sent during DestroyWindow then find no object and get the default handling, instead
    // of reaching one that is being destroyed.
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
  if (image_dc_ != nullptr) {
    // A bitmap cannot be deleted while it is selected into a DC, so it is taken out first.
    if (old_bitmap_ != nullptr) SelectObject(image_dc_, old_bitmap_);
    DeleteDC(image_dc_);
  }
  if (image_ != nullptr) DeleteObject(image_);
}

void Win32DropWindow::MoveTo(PixelPoint top_left) {
  SetWindowPos(hwnd_, nullptr, top_left.x, top_left.y, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

PixelPoint Win32DropWindow::Position() const {
  RECT r{};
  GetWindowRect(hwnd_, &r);
  return {r.left, r.top};
}

int Win32DropWindow::Dpi() const { return static_cast<int>(WindowDpi(hwnd_)); }

bool Win32DropWindow::IsOnScreen(PixelPoint point) const {
  // MONITOR_DEFAULTTONULL yields null for a point on no monitor; the other defaults would return
  // some monitor for any point.
  return MonitorFromPoint(POINT{point.x, point.y}, MONITOR_DEFAULTTONULL) != nullptr;
}

ShapeOutcome Win32DropWindow::ApplyShape(const std::array<ShapeRect, kShapeRectCount>& rects) {
  // Brings the window back to the picture's size first, so that the region's coordinates match the
  // picture pixel for pixel.
  SetWindowPos(hwnd_, nullptr, 0, 0, kPictureSize, kPictureSize,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return ApplyRegionData(hwnd_, rects);
}

void Win32DropWindow::Show() { ShowWindow(hwnd_, SW_SHOW); }

void Win32DropWindow::Hide() { ShowWindow(hwnd_, SW_HIDE); }

void Win32DropWindow::RaiseTopmost() {
  // This also shows a hidden window and, without SWP_NOACTIVATE, may activate it.
  SetWindowPos(hwnd_, HWND_TOPMOST, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE);
}

void Win32DropWindow::LowerToBottom() {
  // Windows takes a topmost window out of its band when it is put at the
  // bottom; some systems that run Windows programs keep the band, so the
  // window leaves it first.
  SetWindowPos(hwnd_, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  SetWindowPos(hwnd_, HWND_BOTTOM, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE);
}

// `right` and `bottom` are exclusive, and the rectangle is clipped to the bitmap, so parts outside
// it are never written. For a picture 32 pixels wide, a rectangle from 30 to 40 fills columns 30
// and 31.
void Win32DropWindow::FillBand(const ShapeRect& rect, Rgb colour) {
  if (bits_ == nullptr) return;
  // GDI may batch its calls; they must finish before the bitmap's memory is touched directly.
  GdiFlush();
  for (int y = std::max(rect.top, 0); y < std::min(rect.bottom, kPictureSize); ++y) {
    for (int x = std::max(rect.left, 0); x < std::min(rect.right, kPictureSize); ++x) {
      bits_[y * kPictureSize + x] = Packed(colour);
    }
  }
  // At once: during a batch the message loop runs only now and then.
  RECT area{rect.left, rect.top, rect.right, rect.bottom};
  InvalidateRect(hwnd_, &area, FALSE);
  UpdateWindow(hwnd_);
}

// Reads from the bitmap, not the screen. The caller must keep x and y within 0 to kPictureSize -
// 1, and the bitmap must exist.
Rgb Win32DropWindow::ImagePixel(int x, int y) const {
  GdiFlush();
  const uint32_t v = bits_[y * kPictureSize + x];
  return {static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 8),
          static_cast<unsigned char>(v)};
}

LRESULT CALLBACK Win32DropWindow::Proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    // CreateWindowExW has not returned yet, but Handle already needs hwnd_ for the messages sent
    // during creation.
    static_cast<Win32DropWindow*>(create->lpCreateParams)->hwnd_ = hwnd;
  }
  auto* self = reinterpret_cast<Win32DropWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  // Some messages come before WM_NCCREATE, and others after the destructor has cleared the link.
  if (self == nullptr) return DefWindowProcW(hwnd, message, wparam, lparam);
  return self->Handle(message, wparam, lparam);
}

LRESULT Win32DropWindow::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_ERASEBKGND:
      // Claims the background is erased: the blit covers the whole window, and erasing first would
      // only flicker.
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(hwnd_, &paint);
      BitBlt(dc, 0, 0, kPictureSize, kPictureSize, image_dc_, 0, 0, SRCCOPY);
      EndPaint(hwnd_, &paint);
      return 0;
    }
    case WM_LBUTTONDOWN:
      // The system's own move loop, as if the caption were dragged.
      ReleaseCapture();
      SendMessageW(hwnd_, WM_NCLBUTTONDOWN, HTCAPTION, 0);
      return 0;
    case WM_RBUTTONUP: {
      // The coordinates are signed 16-bit values: 0xFFFB must become -5, not 65531, when the point
      // lies left of or above the window.
      POINT at{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
      ClientToScreen(hwnd_, &at);
      if (on_menu_requested) on_menu_requested(at);
      return 0;
    }
    case WM_KEYDOWN:
    // F10 arrives as WM_SYSKEYDOWN, even with Shift, so both messages are handled.
    case WM_SYSKEYDOWN: {
      const WindowKey key = wparam == VK_APPS  ? WindowKey::kMenu
                            : wparam == VK_F10 ? WindowKey::kF10
                                               : WindowKey::kOther;
      // GetKeyState is negative while the key is down. Other keys go on to the default procedure,
      // which keeps system keys such as Alt+F4 working.
      if (!KeyOpensMenu(key, GetKeyState(VK_SHIFT) < 0)) {
        return DefWindowProcW(hwnd_, message, wparam, lparam);
      }
      OpenMenuFromKeyboard();
      return 0;
    }
    case WM_CONTEXTMENU:
      // From the keyboard (the point is -1, -1) where the key itself was
      // not seen here; the right button is taken on its release above.
      if (lparam == -1) OpenMenuFromKeyboard();
      return 0;
    case WM_DROPFILES:
      TakeDrop(reinterpret_cast<HDROP>(wparam));
      return 0;
    case WM_CLOSE:
      if (on_close_requested) on_close_requested();
      // The default procedure would destroy the window; returning here leaves that decision to the
      // callback.
      return 0;
    default:
      return DefWindowProcW(hwnd_, message, wparam, lparam);
  }
}

void Win32DropWindow::OpenMenuFromKeyboard() {
  const PixelPoint at = KeyboardMenuPoint(Position(), kPictureSize);
  if (on_menu_requested) on_menu_requested(POINT{at.x, at.y});
}

// Copies every path out before DragFinish frees the drop's memory, and calls back last, so the
// callback may take its time and needs nothing from the handle.
void Win32DropWindow::TakeDrop(HDROP drop) {
  std::vector<std::string> paths;
  // The index 0xFFFFFFFF asks for the number of files.
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  paths.reserve(count);
  for (UINT i = 0; i < count; ++i) {
    // Sized by asking first: a path may be longer than MAX_PATH.
    const UINT length = DragQueryFileW(drop, i, nullptr, 0);
    // The reported length leaves out the terminator, which the call still writes: a 10-character
    // path needs a buffer of 11 and is then cut back to the 10 characters copied.
    std::wstring path(length + 1, L'\0');
    path.resize(DragQueryFileW(drop, i, path.data(), length + 1));
    paths.push_back(Utf8FromWide(path));
  }
  DragFinish(drop);
  if (!paths.empty() && on_files_dropped) on_files_dropped(std::move(paths));
}

}  // namespace brenok
