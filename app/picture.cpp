/*
 * Stores the drop window's image as a constant table of 32 rows of 32 letters and answers
 * questions about single pixels. PicturePixel turns a letter into a colour through ColourOf, while
 * IsKeyPixel tests the letter itself, and PictureRows hands out the same table whole.
 */
#include "app/picture.h"

namespace brenok {

namespace {

// The compiler does not check a row's length, so each must stay 32 letters long: the lookups index
// without a bounds check. Blue in rows 5 and 6 starts at column 2, where ProgressBandRect also
// starts its band.
constexpr std::array<std::string_view, kPictureSize> kRows = {
    "................................",  //  0
    "................................",  //  1
    ".............................KKK",  //  2
    "............................KRRM",  //  3
    ".KKKKKKKKKKKKKKKKKKKKKKKKKKKKRMM",  //  4
    ".KBBBBBBBBBBBBBBBBBBBBBBBBBKKRMK",  //  5
    ".KBBBBBBBBBBBBBBBBBBBBBBBBBKYKKK",  //  6
    ".KKKKKKKKKKKKKKKKKKKKKKKKKKYYOK.",  //  7
    ".KWWWWWWWWWWWWWWWWWWWWWWWWKYYOK.",  //  8
    ".KWWWWWWWWWWWWWWWWWWWWWWWKYYOK..",  //  9
    ".KWWKKKKKKKKKWKKWKWKKWKWWKYYOK..",  // 10
    ".KWWKWWWWWWWWWWWWWWWWWWWKYYOKK..",  // 11
    ".KWWKWWWWWWWWWWWWWWWWWWWKYYOKK..",  // 12
    ".KWWKWWKKKKKKKKWKKWKKWWKYYOKWK..",  // 13
    ".KWWKWWKWWWWWWWWWWWWWWWKYYOKGK..",  // 14
    ".KWWKWWKWWWWWWWWWWWWWWKYYOKGGK..",  // 15
    ".KWWKWWKWWWWWWWWWWWWWWKYYOKGGK..",  // 16
    ".KWWKWWKKKKKKKKKWKKKKWKKOKGWWK..",  // 17
    ".KWWKWWKWWWWWWWWWWWWWWKKKWWWWK..",  // 18
    ".KWWKWWKWWWWWWWWWWWWWWKKWWWWWK..",  // 19
    ".KWWKWWKWWWWWWWWWWWWWWKWWWWWWK..",  // 20
    ".KWWKWWKWWWWWWWWWWWWWWWWWWWWWK..",  // 21
    ".KWWKWWKKKKKKKKWKKKWKWWWWWWWWK..",  // 22
    ".KWWKWWWWWWWWWWWWWWWWWWWWWWWWK..",  // 23
    ".KWWKWWWWWWWWWWWWWWWWWWWWWWWWK..",  // 24
    ".KWWKKKKKKKKKWKKKWKKWWWWWWWWWK..",  // 25
    ".KWWWWWWWWWWWWWWWWWWWWWWWWWWWK..",  // 26
    ".KWWWWWWWWWWWWWWWWWWWWWWWWWWWK..",  // 27
    ".KKKKKKKKKKKKKKKKKKKKKKKKKKKKK..",  // 28
    "................................",  // 29
    "................................",  // 30
    "................................",  // 31
};

// A letter without a case gets the key colour although IsKeyPixel is false for it, so a new letter
// needs a case here.
Rgb ColourOf(char letter) {
  switch (letter) {
    case 'K':
      return {0, 0, 0};
    case 'W':
      return {255, 255, 255};
    case 'B':
      return {0, 0, 255};
    case 'R':
      return {255, 0, 0};
    case 'M':
      return {128, 0, 0};
    case 'Y':
      return {255, 255, 0};
    case 'O':
      return {128, 128, 0};
    case 'G':
      return {128, 128, 128};
    default:
      return kKeyColour;
  }
}

}  // namespace

const std::array<std::string_view, kPictureSize>& PictureRows() { return kRows; }

// The row index comes first: (29, 3) reads the 'R' in row 3 and gives {255, 0, 0}.
Rgb PicturePixel(int x, int y) { return ColourOf(kRows[y][x]); }

bool IsKeyPixel(int x, int y) { return kRows[y][x] == '.'; }

}  // namespace brenok
