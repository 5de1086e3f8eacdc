#ifndef BRENOK_PLATFORM_UTF8_H_
#define BRENOK_PLATFORM_UTF8_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace brenok {

// UTF-8 for the whole program: what a character is, and what stands in for
// a broken sequence. Pure functions over bytes; every part of the program
// that reads UTF-8 reads it here.
//
// The rule for broken input: each maximal ill-formed subpart (the longest
// start of a well-formed sequence that breaks off, or else a single byte)
// is one broken character. So "ab\xE2\x94c" holds "a", "b", one broken
// character and "c"; "\xC0\xAF" (an over-long "/") holds two; so does
// "\xED\xA0" (the start of a surrogate). Surrogates, over-long forms and
// values above U+10FFFF are never well-formed.

inline constexpr char32_t kReplacementCodePoint = 0xFFFD;
inline constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";  // U+FFFD

struct Utf8Character {
  char32_t code_point = 0;  // kReplacementCodePoint when `valid` is false
  size_t length = 0;        // bytes taken, at least 1
  bool valid = false;
};

// Reads the character that starts at `s[pos]`. REQUIRES: pos < s.size().
Utf8Character ReadUtf8(std::string_view s, size_t pos);

// The position of the first byte at or after `pos` that is not ASCII
// (s.size() when there is none).
size_t SkipAscii(std::string_view s, size_t pos);

inline bool IsAscii(std::string_view s) { return SkipAscii(s, 0) == s.size(); }

bool IsValidUtf8(std::string_view s);

// Appends `s` to `out` with each broken character replaced by `stand_in`.
// Returns the number of bytes in broken characters.
size_t AppendValidUtf8(std::string_view s, std::string_view stand_in, std::string& out);

// Appends the UTF-8 form of `code_point` (a Unicode scalar value).
void AppendUtf8(char32_t code_point, std::string& out);

}  // namespace brenok

#endif  // BRENOK_PLATFORM_UTF8_H_
