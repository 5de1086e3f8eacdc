#ifndef BRENOK_APP_WINDOW_SHAPE_H_
#define BRENOK_APP_WINDOW_SHAPE_H_

#include <array>
#include <cstddef>
#include <cstdint>

namespace brenok {

// The outline of the drop window: a fixed list of rectangles in pixels,
// relative to the window's top-left corner, right and bottom edges exclusive.
// Inside the 32 x 32 picture they cover exactly the pixels that are not the
// key colour (one rectangle per horizontal run, rows with equal runs merged
// into one band); beyond the picture the region is solid.
struct ShapeRect {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
};

inline constexpr int kShapeRectCount = 10;

// The rectangles in band order, top to bottom, left to right.
const std::array<ShapeRect, kShapeRectCount>& ShapeRectangles();

// The bounding box of the shape's rectangles (wider than the picture).
inline constexpr ShapeRect kShapeBound{0, 0, 481, 480};

// The region of `rects` as the bytes of a Windows RGNDATA block (a 32-byte
// header: size, type 1, count, rectangle bytes, their bound; then the
// rectangles), in little-endian order, for front ends that build the
// region from it.
inline constexpr size_t kRegionDataBytes = 32 + kShapeRectCount * 16;
std::array<unsigned char, kRegionDataBytes> RegionDataBlock(
    const std::array<ShapeRect, kShapeRectCount>& rects);

}  // namespace brenok

#endif  // BRENOK_APP_WINDOW_SHAPE_H_
