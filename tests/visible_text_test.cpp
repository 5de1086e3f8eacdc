/*
 * Feeds VisibleText a table of names: control characters, DEL and C1 controls must come out as
 * backslash escapes, while printable text, backslashes and a cut-off lead byte pass through
 * unchanged.
 */
#include "cli/visible_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace brenok {
namespace {

TEST(VisibleText, WritesOutEveryControlCharacter) {
  // The NUL case gives its length, 6, because a string built from the bare literal would end at
  // the NUL.
  const std::pair<std::string, std::string> cases[] = {
      {"src/x.c", "src/x.c"},
      {"evil\x1b]2;TITLE\a.c", "evil\\e]2;TITLE\\a.c"},
      {"two\nlines.c", "two\\nlines.c"},
      {"cr\r.c", "cr\\r.c"},
      {"tab\there.c", "tab\\there.c"},
      {std::string("nul\0.c", 6), "nul\\x00.c"},
      {"\x01\x7f", "\\x01\\x7f"},
      {"csi\xC2\x9B"
       "2J.c",
       "csi\\x9b2J.c"},                                      // C1 control U+009B
      {"\xE6\x97\xA5\xC2\xA0.c", "\xE6\x97\xA5\xC2\xA0.c"},  // U+00A0 and CJK stay
      {"C:\\dir\\a.c", "C:\\dir\\a.c"},
      {"end\xC2", "end\xC2"},
  };
  for (const auto& [text, visible] : cases) EXPECT_EQ(VisibleText(text), visible) << visible;
}

}  // namespace
}  // namespace brenok
