/*
 * Checks the three trims and the ASCII case rules on tables of small texts. Bytes outside ASCII
 * must come through unchanged, since the input may be UTF-8 or broken, and only full equality of
 * the result counts.
 */
#include "platform/ascii_text.h"

#include <gtest/gtest.h>

#include <string>

namespace brenok {
namespace {

TEST(AsciiText, EachTrimDropsOnlyItsOwnCharactersAtBothEnds) {
  // Each column trims a wider set than the one before. A trim stops at the first character outside
  // its set, so in the fifth row the first two drop the blank but keep the CR LF. The NUL row
  // needs an explicit length and shows that NUL is not trimmed.
  struct Case {
    std::string text;
    std::string blanks, blanks_and_tabs, whitespace;
  } cases[] = {
      {"", "", "", ""},
      {"   ", "", "", ""},
      {"  a b  ", "a b", "a b", "a b"},
      {"\t a \t", "\t a \t", "a", "a"},
      {" \r\nline\r\n", "\r\nline\r\n", "\r\nline\r\n", "line"},
      {" \xE3\x80\x80x\xE3\x80\x80 ", "\xE3\x80\x80x\xE3\x80\x80", "\xE3\x80\x80x\xE3\x80\x80",
       "\xE3\x80\x80x\xE3\x80\x80"},  // an ideographic space is no blank
      {std::string(" a\0 ", 4), std::string("a\0", 2), std::string("a\0", 2),
       std::string("a\0", 2)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TrimBlanks(c.text), c.blanks) << "[" << c.text << "]";
    EXPECT_EQ(TrimBlanksAndTabs(c.text), c.blanks_and_tabs) << "[" << c.text << "]";
    EXPECT_EQ(TrimWhitespace(c.text), c.whitespace) << "[" << c.text << "]";
  }
}

TEST(AsciiText, CaseRulesChangeOnlyAsciiLetters) {
  // The marks are neighbours of the letter ranges: @ and [ enclose A to Z, the backquote and {
  // enclose a to z, so a range one too wide would change them.
  EXPECT_EQ(AsciiUpperCase("utf-8 Shift_jis az{}`@"), "UTF-8 SHIFT_JIS AZ{}`@");
  EXPECT_EQ(AsciiLowerCase("UTF-8 Shift_JIS AZ[]@`"), "utf-8 shift_jis az[]@`");
  // é, É, ａ (full width) and bytes of broken sequences pass through.
  const std::string other = "\xC3\xA9\xC3\x89\xEF\xBD\x81\xFF";
  EXPECT_EQ(AsciiUpperCase(other), other);
  EXPECT_EQ(AsciiLowerCase(other), other);

  EXPECT_TRUE(EqualsIgnoringAsciiCase("Option", "oPTION"));
  EXPECT_TRUE(EqualsIgnoringAsciiCase("", ""));
  EXPECT_FALSE(EqualsIgnoringAsciiCase("Option", "Options"));
  EXPECT_FALSE(EqualsIgnoringAsciiCase("[", "{"));                // '[' + 32 is '{', no letter
  EXPECT_FALSE(EqualsIgnoringAsciiCase("\xC3\xA9", "\xC3\x89"));  // é and É differ
}

}  // namespace
}  // namespace brenok
