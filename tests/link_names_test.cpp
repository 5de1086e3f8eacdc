/*
 * Checks how file names and paths turn into link text, with tables that pair each input with the
 * exact text expected. RelativeLink takes a name alone, while FullPathLink also takes the
 * separator its path is written with. The two encode differently: an apostrophe becomes %27 in a
 * relative link but stays as it is in a file URL.
 */
#include "report/link_names.h"

#include <gtest/gtest.h>

namespace brenok {
namespace {

// Encoding goes byte by byte, so the three bytes E6 97 A5 of one character give %E6%97%A5. The
// percent sign is encoded too, so a name cannot pass for text already encoded.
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

TEST(LinkNames, FullPathLinkIsAFileUrlWithWhatAUrlMisreadsEncoded) {
  const struct {
    const char* path;
    // Decides what a backslash means. With '/' it is part of a name and becomes %5C; with '\\' it
    // divides folders and becomes a slash.
    char separator;
    const char* link;
  } cases[] = {
      {"/tmp/a b/#1/50%/q?/~ks1A.htm", '/', "file:///tmp/a%20b/%231/50%25/q%3F/~ks1A.htm"},
      {"/tmp/back\\slash/&'.htm", '/', "file:///tmp/back%5Cslash/&'.htm"},
      {"C:\\Temp\\\xE6\x97\xA5 \xE6\x9C\xAC\\~ks1.htm", '\\',
       "file:///C:/Temp/%E6%97%A5%20%E6%9C%AC/~ks1.htm"},
      {"c:/users/x/~ks2.htm", '\\', "file:///c:/users/x/~ks2.htm"},
      {"\\\\server\\share\\~ks3.htm", '\\', "file://server/share/~ks3.htm"},
      {"\\\\?\\C:\\long\\~ks4.htm", '\\', "file:///C:/long/~ks4.htm"},
      {"\\\\.\\D:\\x\\~ks5.htm", '\\', "file:///D:/x/~ks5.htm"},
      {"\\\\?\\UNC\\server\\share\\~ks6.htm", '\\', "file://server/share/~ks6.htm"},
      {"\\Temp\\~ks7.htm", '\\', "file:///Temp/~ks7.htm"},
      // Without a root the path is left relative (a scheme would misplace it).
      {"out dir\\~ks8.htm", '\\', "out%20dir/~ks8.htm"},
      {"out\t/~ks9.htm", '/', "out%09/~ks9.htm"},
  };
  for (const auto& c : cases) EXPECT_EQ(FullPathLink(c.path, c.separator), c.link) << c.path;
}

}  // namespace
}  // namespace brenok
