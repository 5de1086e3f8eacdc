#include "app/window_shape.h"

#include <gtest/gtest.h>

#include "app/picture.h"

namespace brenok {
namespace {

// Right and bottom edges are exclusive, so a rectangle ending at 481 still covers x = 480.
bool InShape(int x, int y) {
  for (const ShapeRect& r : ShapeRectangles()) {
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
  }
  return false;
}

TEST(WindowShape, CoversExactlyTheFigureOfThePicture) {
  for (int y = 0; y < kPictureSize; ++y) {
    for (int x = 0; x < kPictureSize; ++x) {
      EXPECT_EQ(InShape(x, y), !IsKeyPixel(x, y)) << "pixel " << x << "," << y;
    }
  }
}

TEST(WindowShape, IsSolidBeyondThePictureUpToTheBound) {
  EXPECT_TRUE(InShape(32, 0));
  EXPECT_TRUE(InShape(480, 479));
  EXPECT_TRUE(InShape(0, 32));
  EXPECT_FALSE(InShape(481, 100));
  EXPECT_FALSE(InShape(100, 480));
}

TEST(WindowShape, RectanglesAreBandedAndDoNotOverlap) {
  const auto& rects = ShapeRectangles();
  for (size_t i = 1; i < rects.size(); ++i) {
    const ShapeRect& a = rects[i - 1];
    const ShapeRect& b = rects[i];
    // Same band: left to right without overlap; next band: starts below.
    if (a.top == b.top) {
      EXPECT_EQ(a.bottom, b.bottom) << i;
      // Strict comparison: rectangles that merely touch within a band fail too, so neighbours must
      // be merged.
      EXPECT_LT(a.right, b.left) << i;
    } else {
      EXPECT_EQ(b.top, a.bottom) << i;
    }
  }
}

uint32_t Uint32At(const std::array<unsigned char, kRegionDataBytes>& block, size_t at) {
  // Little-endian; the top byte is cast first because shifting a promoted int by 24 could reach
  // the sign bit.
  return block[at] | block[at + 1] << 8 | block[at + 2] << 16 |
         static_cast<uint32_t>(block[at + 3]) << 24;
}

TEST(WindowShape, RegionDataBlockHasTheWindowsLayout) {
  const auto block = RegionDataBlock(ShapeRectangles());
  ASSERT_EQ(block.size(), 192u);
  EXPECT_EQ(Uint32At(block, 0), 32u);    // header size
  EXPECT_EQ(Uint32At(block, 4), 1u);     // rectangles
  EXPECT_EQ(Uint32At(block, 8), 10u);    // count
  EXPECT_EQ(Uint32At(block, 12), 160u);  // rectangle bytes
  EXPECT_EQ(Uint32At(block, 24), 481u);  // bound right
  EXPECT_EQ(Uint32At(block, 28), 480u);  // bound bottom
  // First rectangle (32, 0, 481, 2) and last (0, 32, 481, 480).
  EXPECT_EQ(Uint32At(block, 32), 32u);
  EXPECT_EQ(Uint32At(block, 44), 2u);
  EXPECT_EQ(Uint32At(block, 176), 0u);
  EXPECT_EQ(Uint32At(block, 180), 32u);
  EXPECT_EQ(Uint32At(block, 188), 480u);
}

}  // namespace
}  // namespace brenok
