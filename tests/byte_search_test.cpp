#include "platform/byte_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

namespace brenok {
namespace {

constexpr size_t npos = std::string_view::npos;

TEST(ByteSearch, FindsWhatTheStandardSearchFinds) {
  struct Case {
    std::string_view text, pattern;
    size_t from, at;
  } cases[] = {
      {"", "a", 0, npos},
      {"", "", 0, 0},
      {"abc", "", 3, 3},
      {"abc", "", 4, npos},
      {"abc", "c", 3, npos},
      {"abc", "abcd", 0, npos},
      {"a // b // c", "//", 0, 2},
      {"a // b // c", "//", 3, 7},
      {"a /* b */", "*/", 0, 7},
      {"x =BLUE>01 =GREEN>02", "=GREEN>", 0, 11},
      {"=GRAEN> =GREEN>", "=GREEN>", 0, 8},  // both ends match at 0
      {"\"a{\" {", "{", 0, 2},
      {"\xE2\x94\x82 \xE2\x94\x94x", "\xE2\x94\x94", 0, 4},   // "│ └": the second corner
      {"\xE2\x94\x82\xE2\x94\x82", "\xE2\x94\x8C", 0, npos},  // "││" holds no "┌"
      {"\xFF\x80\x7F", "\x7F", 0, 2},
      {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "aab", 0, 27},  // ends match long before the whole
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindBytes(c.text, c.pattern, c.from), c.at) << c.text << " / " << c.pattern;
    EXPECT_EQ(c.text.find(c.pattern, c.from), c.at) << c.text << " / " << c.pattern;
    if (c.pattern.size() == 1) {
      EXPECT_EQ(FindByte(c.text, c.pattern[0], c.from), c.at) << c.text;
    }
  }
}

// Texts of every length from 0 to 70 (up to four blocks of 16 and a tail),
// one match placed at every position, searched from every start: the
// answers are those of std::string_view::find, and the bytes just past the
// end of the text, the same as the ones searched for, are never seen.
TEST(ByteSearch, FindsAMatchAtEveryPositionOfEveryLength) {
  const std::string patterns[] = {"#", "\x94", "//", "*/", "\xE2\x94\x8C", "=GREEN>"};
  for (const std::string& pattern : patterns) {
    for (size_t length = 0; length <= 70; ++length) {
      for (size_t place = 0; place <= length; ++place) {
        // Filler that holds the pattern's first byte (or a byte of the high
        // half) at every third place but never the pattern; the pattern
        // follows the text in the buffer, where it does not fit in.
        std::string buffer(length, ' ');
        for (size_t i = 1; i < length; i += 3) buffer[i] = pattern.size() > 1 ? pattern[0] : '\xE2';
        buffer += pattern;
        if (place + pattern.size() <= length) buffer.replace(place, pattern.size(), pattern);
        const std::string_view text = std::string_view(buffer).substr(0, length);
        for (size_t from = 0; from <= length + 1; ++from) {
          const size_t expected = text.find(pattern, from);
          ASSERT_EQ(FindBytes(text, pattern, from), expected)
              << "pattern " << pattern << ", length " << length << ", at " << place << ", from "
              << from;
          if (pattern.size() == 1) {
            ASSERT_EQ(FindByte(text, pattern[0], from), expected)
                << "byte " << pattern << ", length " << length << ", at " << place << ", from "
                << from;
            // The same byte among others that the text does not hold.
            ASSERT_EQ(FindAnyByte(text, "\r\n" + pattern + "\t", from), expected)
                << "set with " << pattern << ", length " << length << ", at " << place << ", from "
                << from;
          }
        }
      }
    }
  }
}

// Two patterns of one size, each placed at every position (or left out) of
// texts of every length up to 52, with filler that begins both patterns:
// the answer is the first of the two standard searches' answers, from every
// start.
TEST(ByteSearch, FindsTheFirstOfTwoPatterns) {
  const std::pair<std::string, std::string> pairs[] = {
      {"\xE2\x94\x8C", "\xE2\x94\x94"},  // "┌" and "└", whose first two bytes agree
      {"/*", "*/"},
  };
  for (const auto& [a, b] : pairs) {
    for (size_t length = 0; length <= 52; ++length) {
      for (size_t at_a = 0; at_a <= length; ++at_a) {
        for (size_t at_b = 0; at_b <= length; at_b += 3) {
          std::string buffer(length, ' ');
          for (size_t i = 0; i + 1 < length; i += 4) buffer.replace(i, 2, a.substr(0, 2));
          buffer += a;  // just past the end: never found
          if (at_b + b.size() <= length) buffer.replace(at_b, b.size(), b);
          if (at_a + a.size() <= length) buffer.replace(at_a, a.size(), a);
          const std::string_view text = std::string_view(buffer).substr(0, length);
          for (size_t from = 0; from <= length + 1; ++from) {
            ASSERT_EQ(FindEitherBytes(text, a, b, from),
                      std::min(text.find(a, from), text.find(b, from)))
                << a << " " << b << ", length " << length << ", at " << at_a << " and " << at_b
                << ", from " << from;
          }
        }
      }
    }
  }
}

TEST(ByteSearch, FindsTheFirstByteOfASet) {
  using namespace std::string_view_literals;
  struct Case {
    std::string_view text, set;
    size_t from, at;
  } cases[] = {
      {"", "\r\n", 0, npos},
      {"a\tb", "", 0, npos},
      {"line\r\n", "\r\n", 0, 4},
      {"line\r\n", "\n\r", 5, 5},
      {"a\0b\r"sv, "\r\0"sv, 0, 1},  // NUL is a byte like any other
      {"a\0b\r"sv, "\r\0"sv, 2, 3},
      {"0123456789abcdef0123456789abcdef\t", "\t\r\n\0"sv, 0, 32},
      {"0123456789abcdef0123456789abcdef", "\t\r\n\0"sv, 0, npos},
      {"x = a ? b : c;", "?:;,.", 0, 6},  // more than four bytes
      {"<p class='x'>a & b</p>", "&<>\"'", 1, 9},
      {"0123456789abcdef0123456789abcdef;", "!#$%&'();", 0, 32},
      {"0123456789abcdef0123456789abcdef", "!#$%&'()", 0, npos},
      {"0123456789abcdef0123456789abcdef!", "ABCDEFGHIJ!", 0, 32},  // more than eight
      {"\xE3\x81\x82\t", "\t\x81", 0, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindAnyByte(c.text, c.set, c.from), c.at) << c.text;
    EXPECT_EQ(c.text.find_first_of(c.set, c.from), c.at) << c.text;
  }
}

TEST(ByteSearch, FindsTheFirstByteAboveAscii) {
  for (size_t length = 0; length <= 70; ++length) {
    for (size_t place = 0; place <= length; ++place) {
      // ASCII filler with the bytes next to the high half (0x7F, 0x00), one
      // high byte in it, and another just past the end of the text.
      std::string buffer(length, 'a');
      for (size_t i = 0; i < length; i += 5) buffer[i] = i % 2 == 0 ? '\x7F' : '\0';
      buffer += '\xC0';
      if (place < length) buffer[place] = place % 2 == 0 ? '\x80' : '\xFF';
      const std::string_view text = std::string_view(buffer).substr(0, length);
      for (size_t from = 0; from <= length + 1; ++from) {
        const size_t expected = place < length && place >= from ? place : npos;
        ASSERT_EQ(FindNonAscii(text, from), expected)
            << "length " << length << ", at " << place << ", from " << from;
      }
    }
  }
}

TEST(ByteSearch, FindsTheFirstOfSeveralMatchesInOneBlock) {
  const std::string text = std::string(14, ' ') + "{ { {" + std::string(40, ' ') + "{";
  EXPECT_EQ(FindByte(text, '{'), 14u);
  EXPECT_EQ(FindByte(text, '{', 15), 16u);
  EXPECT_EQ(FindByte(text, '{', 19), 59u);
  EXPECT_EQ(FindBytes(text, "{ {"), 14u);
  EXPECT_EQ(FindBytes(text, "{ {", 15), 16u);
  EXPECT_EQ(FindBytes(text, "{ {", 17), npos);
  // Every byte value, including those of the high half.
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  for (int b = 0; b < 256; ++b) {
    ASSERT_EQ(FindByte(all, static_cast<char>(b)), static_cast<size_t>(b));
    ASSERT_EQ(FindBytes(all, all.substr(static_cast<size_t>(b), 2)), static_cast<size_t>(b));
  }
}

}  // namespace
}  // namespace brenok
