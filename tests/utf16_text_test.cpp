/*
 * Runs a table of UTF-8 strings through ToUtf16 and Utf16Length: the counted length must equal the
 * size of the converted string, so a character beyond U+FFFF counts as two units.
 */
#include "report/utf16_text.h"

#include <gtest/gtest.h>

namespace brenok {
namespace {

TEST(Utf16Text, CountsAndConvertsCodeUnits) {
  struct Case {
    const char* utf8;
    std::u16string utf16;
  };
  const Case cases[] = {
      {"", u""},
      {"ab", u"ab"},
      {"\xE3\x81\x82\xC3\xA9", u"\u3042\u00E9"},
      {"\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
      // Broken characters: the table of tests/utf8_test.cpp.
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToUtf16(c.utf8), c.utf16) << c.utf8;
    EXPECT_EQ(Utf16Length(c.utf8), c.utf16.size()) << c.utf8;
  }
}

}  // namespace
}  // namespace brenok
