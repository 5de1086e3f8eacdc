#ifndef BRENOK_APP_WINDOW_VIEW_H_
#define BRENOK_APP_WINDOW_VIEW_H_

#include <array>

#include "app/window_shape.h"

namespace brenok {

// How shaping the window went: the region is made from the rectangles first,
// then the window is cut to it; each step can fail on its own.
enum class ShapeOutcome {
  kShaped,
  kRegionFailed,   // the region could not be made from the rectangles
  kWindowRefused,  // the window refused the region
};

struct PixelPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

// The keys of the drop window that can open its menu, as each view names
// them to the rule below.
enum class WindowKey { kMenu, kF10, kOther };

// True when `key`, with Shift held (`shift`) or not, opens the drop window's
// menu: the Menu key, and Shift+F10, as on every desktop.
constexpr bool KeyOpensMenu(WindowKey key, bool shift) {
  return key == WindowKey::kMenu || (key == WindowKey::kF10 && shift);
}

// Where a menu opened from the keyboard shows: at the lower-left corner of
// the window of height `height` whose top-left corner is `top_left`.
constexpr PixelPoint KeyboardMenuPoint(PixelPoint top_left, int height) {
  return {top_left.x, top_left.y + height};
}

// What the drop window model asks of the toolkit's window. Positions are in
// logical pixels on the desktop.
class DropWindowView {
 public:
  virtual ~DropWindowView() = default;
  // Places the window's top-left corner.
  virtual void MoveTo(PixelPoint top_left) = 0;
  // The window's top-left corner now.
  virtual PixelPoint Position() const = 0;
  // The dots per inch that the window's positions are counted in: the
  // window's monitor's where the toolkit counts device pixels, 96 where it
  // counts logical pixels.
  virtual int Dpi() const = 0;
  // True when the desktop point lies on one of the screens.
  virtual bool IsOnScreen(PixelPoint point) const = 0;
  // Sizes the window to its 32 x 32 picture and cuts it to the rectangles
  // (clipped to the window). Says which step failed, if one did.
  virtual ShapeOutcome ApplyShape(const std::array<ShapeRect, kShapeRectCount>& rects) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  // Into the band of windows that stay on top of the others, and shown.
  virtual void RaiseTopmost() = 0;
  // Out of that band, below the other windows, so that a message box shows.
  virtual void LowerToBottom() = 0;
};

}  // namespace brenok

#endif  // BRENOK_APP_WINDOW_VIEW_H_
