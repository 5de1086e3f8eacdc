// The drop window's Win32 view: its window styles, its picture in the
// bitmap, the band, the shape from the region data, the topmost band, and
// the messages it turns into callbacks (a file drop, the right button, a
// close request).

#include "gui/win32/drop_window_win32.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "app/picture.h"
#include "app/window_feedback.h"
#include "app/window_shape.h"

namespace brenok {
namespace {

using ::testing::ElementsAre;

bool HasExStyle(HWND window, LONG_PTR flag) {
  return (GetWindowLongPtrW(window, GWL_EXSTYLE) & flag) != 0;
}

// The styles are read right after construction, before Show, so they must come from the creation
// itself. WS_EX_TOOLWINDOW keeps the window off the taskbar, and WS_EX_ACCEPTFILES is what makes
// the system send it WM_DROPFILES.
TEST(Win32DropWindow, IsATopmostPopUpWithoutTaskbarButtonThatTakesDrops) {
  Win32DropWindow view(GetModuleHandleW(nullptr));
  ASSERT_NE(view.hwnd(), nullptr);
  const LONG_PTR style = GetWindowLongPtrW(view.hwnd(), GWL_STYLE);
  EXPECT_TRUE(style & WS_POPUP);
  EXPECT_FALSE(style & WS_CAPTION);
  EXPECT_FALSE(style & WS_THICKFRAME);
  EXPECT_TRUE(HasExStyle(view.hwnd(), WS_EX_TOPMOST));
  EXPECT_TRUE(HasExStyle(view.hwnd(), WS_EX_TOOLWINDOW));
  EXPECT_FALSE(HasExStyle(view.hwnd(), WS_EX_APPWINDOW));
  EXPECT_TRUE(HasExStyle(view.hwnd(), WS_EX_ACCEPTFILES));
}

// Lowering takes away the topmost style but must not hide the window; raising is also called while
// it is already topmost and must leave it so.
TEST(Win32DropWindow, LeavesTheTopmostBandWhileLoweredAndComesBack) {
  Win32DropWindow view(GetModuleHandleW(nullptr));
  view.Show();
  view.RaiseTopmost();
  EXPECT_TRUE(HasExStyle(view.hwnd(), WS_EX_TOPMOST));
  view.LowerToBottom();
  EXPECT_FALSE(HasExStyle(view.hwnd(), WS_EX_TOPMOST));
  EXPECT_TRUE(IsWindowVisible(view.hwnd()));
  view.RaiseTopmost();
  EXPECT_TRUE(HasExStyle(view.hwnd(), WS_EX_TOPMOST));
  view.Hide();
  EXPECT_FALSE(IsWindowVisible(view.hwnd()));
}

// The first pass proves the untouched picture, the second that the band changes its own pixels and
// no others. At 0.5 the band covers columns 2 to 14 in rows 5 and 6.
TEST(Win32DropWindow, BitmapHoldsThePictureAndTheBandIsDrawnIntoIt) {
  Win32DropWindow view(GetModuleHandleW(nullptr));
  for (int y = 0; y < kPictureSize; ++y) {
    for (int x = 0; x < kPictureSize; ++x) {
      ASSERT_EQ(view.ImagePixel(x, y), PicturePixel(x, y)) << x << "," << y;
    }
  }
  view.FillBand(ProgressBandRect(0.5), kBandRed);
  const ShapeRect band = ProgressBandRect(0.5);
  for (int y = 0; y < kPictureSize; ++y) {
    for (int x = 0; x < kPictureSize; ++x) {
      // The right and bottom edges are exclusive, as in a Win32 RECT.
      const bool inside = x >= band.left && x < band.right && y >= band.top && y < band.bottom;
      ASSERT_EQ(view.ImagePixel(x, y), inside ? kBandRed : PicturePixel(x, y)) << x << "," << y;
    }
  }
}

TEST(Win32DropWindow, ShapeIsTheRegionDataAndTheWindowItsPicturesSize) {
  Win32DropWindow view(GetModuleHandleW(nullptr));
  ASSERT_EQ(view.ApplyShape(ShapeRectangles()), ShapeOutcome::kShaped);
  RECT bounds{};
  GetWindowRect(view.hwnd(), &bounds);
  EXPECT_EQ(bounds.right - bounds.left, kPictureSize);
  EXPECT_EQ(bounds.bottom - bounds.top, kPictureSize);
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(view.hwnd(), region), ERROR);
  // Inside the picture, exactly the pixels that are not the key colour.
  for (int y = 0; y < kPictureSize; ++y) {
    for (int x = 0; x < kPictureSize; ++x) {
      EXPECT_EQ(PtInRegion(region, x, y) != 0, !IsKeyPixel(x, y)) << x << "," << y;
    }
  }
  DeleteObject(region);

  // Other rectangles give another region: the view cuts the window to what
  // it is handed.
  std::array<ShapeRect, kShapeRectCount> corner;
  corner.fill({0, 0, 10, 12});
  ASSERT_EQ(view.ApplyShape(corner), ShapeOutcome::kShaped);
  region = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(view.hwnd(), region), ERROR);
  RECT box{};
  GetRgnBox(region, &box);
  EXPECT_EQ(box.right, 10);
  EXPECT_EQ(box.bottom, 12);
  DeleteObject(region);
}

// The primary monitor starts at (0,0), so (1,1) is on a screen on every desktop, while the
// negative point lies far outside.
TEST(Win32DropWindow, PlacesItselfAndKnowsWhichPointsAreOnAScreen) {
  Win32DropWindow view(GetModuleHandleW(nullptr));
  view.MoveTo({40, 30});
  EXPECT_EQ(view.Position(), (PixelPoint{40, 30}));
  EXPECT_TRUE(view.IsOnScreen({1, 1}));
  EXPECT_FALSE(view.IsOnScreen({-100000, -100000}));
}

// A file drop as the system hands it over: a DROPFILES block with the
// paths, wide, each ended by a NUL and the list by another.
HDROP MakeDrop(const std::vector<std::wstring>& paths) {
  // Starts at 1 for the NUL that ends the list; each path adds its length and its own NUL. "C:\a"
  // and "C:\b" take 1 + 5 + 5 = 11 characters.
  size_t chars = 1;
  for (const std::wstring& path : paths) chars += path.size() + 1;
  // GHND zeroes the block, so the loop copies only characters: the NUL behind each path and the
  // one closing the list are already in place.
  HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + chars * sizeof(wchar_t));
  auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
  // A byte offset from the start of the block: the paths follow directly behind the header.
  drop->pFiles = sizeof(DROPFILES);
  drop->fWide = TRUE;
  auto* out = reinterpret_cast<wchar_t*>(drop + 1);
  for (const std::wstring& path : paths) {
    path.copy(out, path.size());
    out += path.size() + 1;
  }
  // The handle is not freed by the test. It passes to the receiver of WM_DROPFILES, for which
  // DragFinish is the call that releases it.
  GlobalUnlock(memory);
  return static_cast<HDROP>(memory);
}

TEST(Win32DropWindow, DroppedPathsArriveInOrderAsUtf8WhateverTheirLength) {
  Win32DropWindow view(GetModuleHandleW(nullptr));
  std::vector<std::vector<std::string>> drops;
  view.on_files_dropped = [&](std::vector<std::string> paths) { drops.push_back(paths); };
  // Longer than MAX_PATH, and with characters outside code page 932.
  const std::wstring long_path = L"C:\\" + std::wstring(300, L'd') + L"\\x.c";
  // Sending runs the window procedure before the call returns, so drops can be checked at once
  // without a message loop.
  SendMessageW(view.hwnd(), WM_DROPFILES,
               reinterpret_cast<WPARAM>(MakeDrop({L"C:\\src\\b.java", L"C:\\한글 😀.c", long_path})),
               0);
  ASSERT_EQ(drops.size(), 1u);
  EXPECT_THAT(drops[0], ElementsAre("C:\\src\\b.java", "C:\\한글 😀.c",
                                    "C:\\" + std::string(300, 'd') + "\\x.c"));
}

TEST(Win32DropWindow, RightButtonReleaseAsksForTheMenuAndCloseForTheClosingSteps) {
  Win32DropWindow view(GetModuleHandleW(nullptr));
  view.MoveTo({100, 50});
  std::vector<POINT> menus;
  int closes = 0;
  view.on_menu_requested = [&](POINT at) { menus.push_back(at); };
  view.on_close_requested = [&] { ++closes; };
  SendMessageW(view.hwnd(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 7));
  EXPECT_TRUE(menus.empty());
  SendMessageW(view.hwnd(), WM_RBUTTONUP, 0, MAKELPARAM(5, 7));
  ASSERT_EQ(menus.size(), 1u);
  EXPECT_EQ(menus[0].x, 105);
  EXPECT_EQ(menus[0].y, 57);
  // The Menu key, Shift+F10 and a keyboard WM_CONTEXTMENU open it below
  // the window's lower-left corner; F10 alone does not.
  menus.clear();
  SendMessageW(view.hwnd(), WM_KEYDOWN, VK_APPS, 0);
  SendMessageW(view.hwnd(), WM_KEYDOWN, VK_F10, 0);
  SendMessageW(view.hwnd(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(view.hwnd()), -1);
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  keys[VK_SHIFT] = 0x80;
  SetKeyboardState(keys);
  SendMessageW(view.hwnd(), WM_SYSKEYDOWN, VK_F10, 0);
  keys[VK_SHIFT] = 0;
  SetKeyboardState(keys);
  ASSERT_EQ(menus.size(), 3u);
  for (const POINT& at : menus) {
    EXPECT_EQ(at.x, 100);
    EXPECT_EQ(at.y, 50 + kPictureSize);
  }
  SendMessageW(view.hwnd(), WM_CLOSE, 0, 0);
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(IsWindow(view.hwnd()));  // the closing steps decide what follows
}

}  // namespace
}  // namespace brenok
