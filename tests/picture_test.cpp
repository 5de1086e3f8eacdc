/*
 * Checks the built-in picture, first as rows of colour letters and then as the colours that single
 * pixels turn into.
 */
#include "app/picture.h"

#include <gtest/gtest.h>

namespace brenok {
namespace {

TEST(Picture, RowsAreSquareAndUseOnlyKnownColours) {
  for (std::string_view row : PictureRows()) {
    // The assertion ends the test at the first row of the wrong length.
    ASSERT_EQ(row.size(), static_cast<size_t>(kPictureSize));
    for (char c : row)
      EXPECT_NE(std::string_view(".KWBRMYOG").find(c), std::string_view::npos) << c;
  }
}

TEST(Picture, TitleBandIsBlueAndTheCornersAreKeyColour) {
  // The black pixels at columns 1 and 27 pin both ends of the band, so a shift by one column
  // fails.
  for (int y : {5, 6}) {
    for (int x = 2; x <= 26; ++x) EXPECT_EQ(PicturePixel(x, y), (Rgb{0, 0, 255})) << x << "," << y;
    EXPECT_EQ(PicturePixel(1, y), (Rgb{0, 0, 0}));
    EXPECT_EQ(PicturePixel(27, y), (Rgb{0, 0, 0}));
  }
  EXPECT_TRUE(IsKeyPixel(0, 0));
  EXPECT_EQ(PicturePixel(0, 0), kKeyColour);
  EXPECT_EQ(PicturePixel(31, 31), kKeyColour);
  // The pencil: red tip, dark red, yellow, olive, grey.
  EXPECT_EQ(PicturePixel(29, 3), (Rgb{255, 0, 0}));
  EXPECT_EQ(PicturePixel(31, 3), (Rgb{128, 0, 0}));
  EXPECT_EQ(PicturePixel(27, 7), (Rgb{255, 255, 0}));
  EXPECT_EQ(PicturePixel(29, 7), (Rgb{128, 128, 0}));
  EXPECT_EQ(PicturePixel(28, 14), (Rgb{128, 128, 128}));
  EXPECT_EQ(PicturePixel(2, 8), (Rgb{255, 255, 255}));
}

}  // namespace
}  // namespace brenok
