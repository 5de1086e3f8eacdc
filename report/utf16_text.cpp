/*
 * Walks UTF-8 text with ReadUtf8 and either counts its UTF-16 units or emits them. Both loops
 * advance by the length ReadUtf8 reports and use the same 0x10000 limit, so count and output
 * agree.
 */
#include "report/utf16_text.h"

#include "platform/utf8.h"

namespace brenok {

size_t Utf16Length(std::string_view utf8) {
  size_t units = 0;
  for (size_t i = 0; i < utf8.size();) {
    const Utf8Character c = ReadUtf8(utf8, i);
    units += c.code_point >= 0x10000 ? 2 : 1;
    i += c.length;
  }
  return units;
}

std::u16string ToUtf16(std::string_view utf8) {
  std::u16string out;
  // No character takes more UTF-16 units than UTF-8 bytes, so this bound avoids regrowth.
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const Utf8Character c = ReadUtf8(utf8, i);
    if (c.code_point >= 0x10000) {
      // U+1F600 less 0x10000 is 0xF600: the upper bits 0x3D give 0xD83D, the lower ten, 0x200,
      // give 0xDE00.
      out.push_back(static_cast<char16_t>(0xD800 + ((c.code_point - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((c.code_point - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c.code_point));
    }
    i += c.length;
  }
  return out;
}

}  // namespace brenok
