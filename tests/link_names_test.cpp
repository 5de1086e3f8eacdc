/*
 * Fixes the percent-encoding of two link builders. RelativeLink works byte by byte, so a
 * three-byte UTF-8 character becomes three escapes, and it also encodes colons and backslashes;
 * FullPathLink leaves those and UTF-8 bytes alone.
 */
#include "report/link_names.h"

#include <gtest/gtest.h>

namespace brenok {
namespace {

TEST(LinkNames, RelativeLinkEncodesEverythingButUnreservedAndSlash) {
  const struct {
    const char* name;
    const char* link;
  } cases[] = {
      {"x.c.htm", "x.c.htm"},
      {"src/net/x-y_z~1.c.htm", "src/net/x-y_z~1.c.htm"},
      {"a b#1.c.htm", "a%20b%231.c.htm"},
      {"100%?.c", "100%25%3F.c"},
      {"c:x.c", "c%3Ax.c"},  // would otherwise read as a scheme
      {"'&\".c", "%27%26%22.c"},
      {"\xE6\x97\xA5\xE6\x9C\xAC.c", "%E6%97%A5%E6%9C%AC.c"},
      {"back\\slash", "back%5Cslash"},
  };
  for (const auto& c : cases) EXPECT_EQ(RelativeLink(c.name), c.link) << c.name;
}

// A literal % must become %25, or a browser would try to read it as the start of an escape.
TEST(LinkNames, FullPathLinkEncodesOnlyWhatAUrlMisreads) {
  EXPECT_EQ(FullPathLink("/tmp/a b/#1/50%/q?/~ks1A.htm"), "/tmp/a%20b/%231/50%25/q%3F/~ks1A.htm");
  EXPECT_EQ(FullPathLink("C:\\Temp\\\xE6\x97\xA5\\~ks1.htm"), "C:\\Temp\\\xE6\x97\xA5\\~ks1.htm");
}

}  // namespace
}  // namespace brenok
