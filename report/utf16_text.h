#ifndef BRENOK_REPORT_UTF16_TEXT_H_
#define BRENOK_REPORT_UTF16_TEXT_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace brenok {

// Lengths and orders of UTF-8 text measured in UTF-16 code units, the unit
// in which the index table counts characters and compares names. A
// character outside the Basic Multilingual Plane counts 2; a broken
// character (platform/utf8.h) counts as one U+FFFD.

size_t Utf16Length(std::string_view utf8);
std::u16string ToUtf16(std::string_view utf8);

}  // namespace brenok

#endif  // BRENOK_REPORT_UTF16_TEXT_H_
