#include "platform/utf8.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/code_page.h"
#include "report/utf16_text.h"

namespace brenok {
namespace {

// One table for every reader of UTF-8: the decoder itself, the UTF-8 code
// page both ways, the encoder of another code page and the UTF-16 counts.
// U+FFFD in `characters` marks a broken character.
struct Case {
  std::string bytes;
  std::u32string characters;
  size_t broken_bytes;
};

const Case kCases[] = {
    {"", U"", 0},
    {"ab", U"ab", 0},
    {"\xE3\x81\x82\xE2\x94\x82", U"\u3042\u2502", 0},  // あ│
    {"\xC3\xA9", U"\u00E9", 0},
    {"\xF0\x9F\x98\x80", U"\U0001F600", 0},
    {"\xF4\x8F\xBF\xBF", U"\U0010FFFF", 0},
    // A sequence that breaks off is one broken character, however long.
    {"ab\xE2\x94"
     "c",
     U"ab\uFFFDc", 2},
    {"ab\xE2\x94", U"ab\uFFFD", 2},
    {"\xF0\x9F\x98", U"\uFFFD", 3},
    {"\xE3\x81\xE3\x81\x82", U"\uFFFD\u3042", 2},
    {"a\x80\xE3\x81", U"a\uFFFD\uFFFD", 3},
    // Bytes that start no sequence, and second bytes out of their lead's
    // range (over-long forms, surrogates, beyond U+10FFFF), break alone.
    {"\x80\xBF", U"\uFFFD\uFFFD", 2},
    {"ok\xFFok", U"ok\uFFFDok", 1},
    {"\xF5\x80", U"\uFFFD\uFFFD", 2},
    {"\xC0\xAF", U"\uFFFD\uFFFD", 2},
    {"\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD", 3},
    {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD", 3},
    {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD", 4},
};

// The code page 932 form of the table's characters; "?" for none.
std::string Cp932Form(char32_t c) {
  static const std::map<char32_t, std::string> kForms = {
      {U'\u3042', "\x82\xA0"}, {U'\u2502', "\x84\xA0"}, {U'\u00E9', "?"},
      {U'\U0001F600', "?"},    {U'\U0010FFFF', "?"},    {U'\uFFFD', "?"},
  };
  if (c < 0x80) return std::string(1, static_cast<char>(c));
  return kForms.at(c);
}

TEST(Utf8, OneRuleForEveryReader) {
  auto utf8 = CodePage::Open("UTF-8");
  auto cp932 = CodePage::Open("CP932");
  ASSERT_NE(utf8, nullptr);
  ASSERT_NE(cp932, nullptr);
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::PrintToString(c.bytes));
    std::u32string read;
    for (size_t pos = 0; pos < c.bytes.size();) {
      const Utf8Character ch = ReadUtf8(c.bytes, pos);
      EXPECT_EQ(ch.valid, ch.code_point != kReplacementCodePoint);
      read.push_back(ch.code_point);
      pos += ch.length;
    }
    EXPECT_EQ(read, c.characters);
    EXPECT_EQ(IsValidUtf8(c.bytes), c.broken_bytes == 0);

    std::string decoded, questioned, in_cp932;
    std::u16string utf16;
    for (char32_t ch : c.characters) {
      AppendUtf8(ch, decoded);
      if (ch == kReplacementCodePoint) {
        questioned.push_back('?');
      } else {
        AppendUtf8(ch, questioned);
      }
      in_cp932 += Cp932Form(ch);
      if (ch >= 0x10000) {
        utf16.push_back(static_cast<char16_t>(0xD800 + ((ch - 0x10000) >> 10)));
        utf16.push_back(static_cast<char16_t>(0xDC00 + ((ch - 0x10000) & 0x3FF)));
      } else {
        utf16.push_back(static_cast<char16_t>(ch));
      }
    }
    std::string out;
    EXPECT_EQ(utf8->Decode(c.bytes, out), c.broken_bytes);
    EXPECT_EQ(out, decoded);
    EXPECT_EQ(utf8->Encoded(c.bytes), questioned);
    EXPECT_EQ(cp932->Encoded(c.bytes), in_cp932);
    EXPECT_EQ(ToUtf16(c.bytes), utf16);
    EXPECT_EQ(Utf16Length(c.bytes), utf16.size());
  }
}

// IsValidUtf8 against ReadUtf8, the one rule: every lead byte with every
// second byte, and the edges of each range of bytes for the later ones.
TEST(Utf8, ValidityIsReadUtf8sRuleForEverySequence) {
  const int edges[] = {0x00, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xFF};
  const auto by_reading = [](std::string_view s) {
    for (size_t pos = 0; pos < s.size();) {
      const Utf8Character c = ReadUtf8(s, pos);
      if (!c.valid) return false;
      pos += c.length;
    }
    return true;
  };
  std::string s;
  for (int a = 0x80; a < 0x100; ++a) {
    for (int b = 0; b < 0x100; ++b) {
      s.assign({'x', static_cast<char>(a), static_cast<char>(b)});
      ASSERT_EQ(IsValidUtf8(s), by_reading(s)) << ::testing::PrintToString(s);
      for (int c : edges) {
        s.assign({'x', static_cast<char>(a), static_cast<char>(b), static_cast<char>(c)});
        ASSERT_EQ(IsValidUtf8(s), by_reading(s)) << ::testing::PrintToString(s);
      }
    }
  }
  // Runs of ASCII of every length up to past four words between them, as
  // between the characters of a tree drawing.
  for (const char* character :
       {"\xE2\x94\x82", "\xC3\xA9", "\xE2\x94", "\xFF", "\xF0\x9F\x98\x80"}) {
    for (size_t gap = 0; gap <= 40; ++gap) {
      for (size_t bad = 0; bad < 4; ++bad) {
        s.clear();
        for (size_t k = 0; k < 4; ++k) {
          s.append(gap, 'a');
          s.append(k == bad ? character : "\xE2\x94\x8C");
        }
        s.append(gap % 9, 'z');
        ASSERT_EQ(IsValidUtf8(s), by_reading(s)) << ::testing::PrintToString(s);
      }
    }
  }
  for (int a = 0xF0; a < 0x100; ++a) {
    for (int b : edges) {
      for (int c : edges) {
        for (int d : edges) {
          s.assign({static_cast<char>(a), static_cast<char>(b), static_cast<char>(c),
                    static_cast<char>(d), 'y'});
          ASSERT_EQ(IsValidUtf8(s), by_reading(s)) << ::testing::PrintToString(s);
        }
      }
    }
  }
}

// U+FFFD in the text is a character like any other, not a broken one.
TEST(Utf8, ReplacementCharacterInTheTextIsKept) {
  const std::string fffd(kReplacementCharacter);
  EXPECT_TRUE(ReadUtf8(fffd, 0).valid);
  auto utf8 = CodePage::Open("UTF-8");
  ASSERT_NE(utf8, nullptr);
  std::string out;
  EXPECT_EQ(utf8->Decode(fffd, out), 0u);
  EXPECT_EQ(out, fffd);
  EXPECT_EQ(utf8->Encoded(fffd), fffd);
}

TEST(Utf8, SkipAsciiFindsTheFirstOtherByte) {
  const std::string s = "0123456789abcdef\xC3\xA9xyz";
  EXPECT_EQ(SkipAscii(s, 0), 16u);
  EXPECT_EQ(SkipAscii(s, 18), s.size());
  EXPECT_EQ(SkipAscii("", 0), 0u);
  EXPECT_TRUE(IsAscii("plain\r\n"));
  EXPECT_FALSE(IsAscii(s));
}

}  // namespace
}  // namespace brenok
