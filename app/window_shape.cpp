/*
 * Keeps the drop window's fixed outline and packs a rectangle list of that size into one block of
 * bytes. RegionDataBlock first works out the bound of the rectangles, then writes header and
 * rectangles front to back, each PutRect call returning the place for the next.
 */
#include "app/window_shape.h"

#include <algorithm>

namespace brenok {

namespace {

constexpr std::array<ShapeRect, kShapeRectCount> kRects = {{
    {32, 0, 481, 2},
    {29, 2, 481, 3},
    {28, 3, 481, 4},
    {1, 4, 481, 7},
    {1, 7, 31, 9},
    {32, 7, 481, 9},
    {1, 9, 30, 29},
    {32, 9, 481, 29},
    {32, 29, 481, 32},
    {0, 32, 481, 480},
}};

// Shifting out the low byte first gives little-endian order on any host: 481 (0x1E1) becomes E1 01
// 00 00.
void PutUint32(unsigned char* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

unsigned char* PutRect(unsigned char* at, const ShapeRect& r) {
  PutUint32(at, static_cast<uint32_t>(r.left));
  PutUint32(at + 4, static_cast<uint32_t>(r.top));
  PutUint32(at + 8, static_cast<uint32_t>(r.right));
  PutUint32(at + 12, static_cast<uint32_t>(r.bottom));
  return at + 16;
}

}  // namespace

const std::array<ShapeRect, kShapeRectCount>& ShapeRectangles() { return kRects; }

std::array<unsigned char, kRegionDataBytes> RegionDataBlock(
    const std::array<ShapeRect, kShapeRectCount>& rects) {
  // Starting from a real rectangle instead of zeros keeps the bound tight.
  ShapeRect bound = rects[0];
  for (const ShapeRect& r : rects) {
    bound = {std::min(bound.left, r.left), std::min(bound.top, r.top),
             std::max(bound.right, r.right), std::max(bound.bottom, r.bottom)};
  }
  std::array<unsigned char, kRegionDataBytes> block{};
  unsigned char* at = block.data();
  PutUint32(at, 32);                         // dwSize
  PutUint32(at + 4, 1);                      // iType: RDH_RECTANGLES
  PutUint32(at + 8, kShapeRectCount);        // nCount
  PutUint32(at + 12, kShapeRectCount * 16);  // nRgnSize
  // The bound fills bytes 16 to 31, so the rectangles start at 32 and the tenth ends at 192, the
  // block's size.
  at = PutRect(at + 16, bound);              // rcBound
  for (const ShapeRect& r : rects) at = PutRect(at, r);
  return block;
}

}  // namespace brenok
