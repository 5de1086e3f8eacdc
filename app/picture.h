#ifndef BRENOK_APP_PICTURE_H_
#define BRENOK_APP_PICTURE_H_

#include <array>
#include <string_view>

#include "platform/feedback.h"

namespace brenok {

// The drop window's 32 x 32 picture: a white document sheet with a blue title
// band and a pencil along its right edge, on the key colour that the window
// shape cuts away. Toolkits turn it into their own image; nothing here draws.

inline constexpr int kPictureSize = 32;

// The background colour that the window shape cuts away.
inline constexpr Rgb kKeyColour{128, 224, 0};

// The picture as rows of colour letters, row 0 at the top: '.' key colour,
// 'K' black, 'W' white, 'B' blue, 'R' red, 'M' dark red, 'Y' yellow,
// 'O' olive, 'G' grey.
const std::array<std::string_view, kPictureSize>& PictureRows();

// The colour of the picture's pixel in column `x`, row `y`.
// REQUIRES: 0 <= x, y < kPictureSize.
Rgb PicturePixel(int x, int y);

// True for the pixels that the window shape removes.
bool IsKeyPixel(int x, int y);

}  // namespace brenok

#endif  // BRENOK_APP_PICTURE_H_
