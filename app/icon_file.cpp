#include "app/icon_file.h"

#include <cstdint>

#include "app/picture.h"

namespace brenok {

namespace {

void Put16(std::string& out, uint16_t v) {
  out += static_cast<char>(v & 0xff);
  out += static_cast<char>(v >> 8);
}

void Put32(std::string& out, uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((v >> shift) & 0xff);
}

// The picture pixel that the centre of pixel `i` of a `size`-pixel image
// falls on.
int SourceIndex(int i, int size) { return (2 * i + 1) * kPictureSize / (2 * size); }

// One image: a BITMAPINFOHEADER of twice the height (colour and mask), the
// colour rows bottom-up as blue, green, red, alpha, then the mask rows
// bottom-up, one bit a pixel (1 = transparent), each row padded to 32 bits.
std::string ImageBytes(int size) {
  const uint32_t mask_row_bytes = ((static_cast<uint32_t>(size) + 31) / 32) * 4;
  std::string out;
  Put32(out, 40);
  Put32(out, static_cast<uint32_t>(size));
  Put32(out, static_cast<uint32_t>(size) * 2);
  Put16(out, 1);   // planes
  Put16(out, 32);  // bits a pixel
  Put32(out, 0);   // no compression
  Put32(out, static_cast<uint32_t>(size * size * 4) + mask_row_bytes * size);
  for (int i = 0; i < 4; ++i) Put32(out, 0);
  for (int row = size - 1; row >= 0; --row) {
    const int y = SourceIndex(row, size);
    for (int col = 0; col < size; ++col) {
      const int x = SourceIndex(col, size);
      if (IsKeyPixel(x, y)) {
        Put32(out, 0);
        continue;
      }
      const Rgb p = PicturePixel(x, y);
      out += static_cast<char>(p.b);
      out += static_cast<char>(p.g);
      out += static_cast<char>(p.r);
      out += static_cast<char>(0xff);
    }
  }
  for (int row = size - 1; row >= 0; --row) {
    const int y = SourceIndex(row, size);
    std::string bits(mask_row_bytes, '\0');
    for (int col = 0; col < size; ++col) {
      if (IsKeyPixel(SourceIndex(col, size), y))
        bits[col / 8] |= static_cast<char>(0x80 >> (col % 8));
    }
    out += bits;
  }
  return out;
}

}  // namespace

std::string IconFileBytes(const std::vector<int>& sizes) {
  std::vector<std::string> images;
  for (int size : sizes) images.push_back(ImageBytes(size));
  std::string out;
  Put16(out, 0);  // reserved
  Put16(out, 1);  // an icon, not a cursor
  Put16(out, static_cast<uint16_t>(sizes.size()));
  uint32_t offset = 6 + 16 * static_cast<uint32_t>(sizes.size());
  for (size_t i = 0; i < sizes.size(); ++i) {
    out += static_cast<char>(sizes[i] == 256 ? 0 : sizes[i]);  // width
    out += static_cast<char>(sizes[i] == 256 ? 0 : sizes[i]);  // height
    out += '\0';                                               // no palette
    out += '\0';                                               // reserved
    Put16(out, 1);                                             // planes
    Put16(out, 32);                                            // bits a pixel
    Put32(out, static_cast<uint32_t>(images[i].size()));
    Put32(out, offset);
    offset += static_cast<uint32_t>(images[i].size());
  }
  for (const std::string& image : images) out += image;
  return out;
}

}  // namespace brenok
