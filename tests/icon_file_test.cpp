#include "app/icon_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/picture.h"

namespace brenok {
namespace {

uint32_t Get(const std::string& bytes, size_t at, int width) {
  uint32_t v = 0;
  for (int i = width - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes.at(at + i));
  return v;
}

// Reads pixel (x, y) of image `entry` of an icon file as colour and alpha,
// and its mask bit.
struct IconPixel {
  Rgb colour;
  unsigned alpha;
  bool masked;
};

IconPixel PixelOf(const std::string& icon, int entry, int x, int y) {
  const size_t dir = 6 + 16 * static_cast<size_t>(entry);
  const int size = static_cast<unsigned char>(icon.at(dir));
  const size_t image = Get(icon, dir + 12, 4);
  const size_t colour = image + 40 + (static_cast<size_t>(size - 1 - y) * size + x) * 4;
  const size_t mask_row = ((static_cast<size_t>(size) + 31) / 32) * 4;
  const size_t mask = image + 40 + static_cast<size_t>(size) * size * 4 + (size - 1 - y) * mask_row;
  return {{static_cast<unsigned char>(icon.at(colour + 2)),
           static_cast<unsigned char>(icon.at(colour + 1)),
           static_cast<unsigned char>(icon.at(colour))},
          static_cast<unsigned char>(icon.at(colour + 3)),
          ((static_cast<unsigned char>(icon.at(mask + x / 8)) >> (7 - x % 8)) & 1) != 0};
}

TEST(IconFile, HeaderListsEachSizeWithItsImage) {
  const std::string icon = IconFileBytes(kIconSizes);
  ASSERT_GE(icon.size(), 6u + 3 * 16);
  EXPECT_EQ(Get(icon, 0, 2), 0u);
  EXPECT_EQ(Get(icon, 2, 2), 1u);  // icon
  ASSERT_EQ(Get(icon, 4, 2), 3u);
  size_t expected_offset = 6 + 3 * 16;
  for (int i = 0; i < 3; ++i) {
    const size_t dir = 6 + 16 * static_cast<size_t>(i);
    const int size = kIconSizes[i];
    EXPECT_EQ(Get(icon, dir, 1), static_cast<uint32_t>(size));
    EXPECT_EQ(Get(icon, dir + 1, 1), static_cast<uint32_t>(size));
    EXPECT_EQ(Get(icon, dir + 6, 2), 32u);  // bits a pixel
    const uint32_t bytes = Get(icon, dir + 8, 4);
    const uint32_t mask_row = ((size + 31) / 32) * 4;
    EXPECT_EQ(bytes, 40 + size * size * 4 + mask_row * size) << size;
    EXPECT_EQ(Get(icon, dir + 12, 4), expected_offset);
    const size_t image = expected_offset;
    EXPECT_EQ(Get(icon, image + 4, 4), static_cast<uint32_t>(size));
    EXPECT_EQ(Get(icon, image + 8, 4), static_cast<uint32_t>(size * 2));  // colour and mask
    expected_offset += bytes;
  }
  EXPECT_EQ(icon.size(), expected_offset);
}

// Every pixel of every size is the picture pixel it falls on, never a blend
// of neighbours; the key colour is transparent in both alpha and mask.
TEST(IconFile, EverySizeIsThePictureScaledWithoutSmoothing) {
  const std::string icon = IconFileBytes(kIconSizes);
  for (int entry = 0; entry < 3; ++entry) {
    const int size = kIconSizes[entry];
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const int px = (2 * x + 1) * kPictureSize / (2 * size);
        const int py = (2 * y + 1) * kPictureSize / (2 * size);
        const IconPixel got = PixelOf(icon, entry, x, y);
        if (IsKeyPixel(px, py)) {
          EXPECT_EQ(got.alpha, 0u) << size << ": " << x << "," << y;
          EXPECT_TRUE(got.masked) << size << ": " << x << "," << y;
        } else {
          EXPECT_EQ(got.colour, PicturePixel(px, py)) << size << ": " << x << "," << y;
          EXPECT_EQ(got.alpha, 255u) << size << ": " << x << "," << y;
          EXPECT_FALSE(got.masked) << size << ": " << x << "," << y;
        }
      }
    }
  }
  // The 32-pixel image is the picture itself; the 16-pixel one every other
  // pixel of it; the 48-pixel one repeats every other picture pixel.
  EXPECT_EQ(PixelOf(icon, 1, 29, 3).colour, PicturePixel(29, 3));
  EXPECT_EQ(PixelOf(icon, 0, 14, 2).colour, PicturePixel(29, 5));
  EXPECT_EQ(PixelOf(icon, 2, 3, 7).colour, PicturePixel(2, 5));
  EXPECT_EQ(PixelOf(icon, 2, 4, 7).colour, PicturePixel(3, 5));
  EXPECT_EQ(PixelOf(icon, 2, 5, 7).colour, PicturePixel(3, 5));
}

}  // namespace
}  // namespace brenok
