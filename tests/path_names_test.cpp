#include "platform/path_names.h"

#include <gtest/gtest.h>

#include <string>

namespace brenok {
namespace {

TEST(PathNames, JoinsWithOneSeparatorAndSplitsAtTheLast) {
  struct Case {
    const char* folder;
    const char* name;
    char separator;
    const char* joined;
  };
  const Case cases[] = {
      {"", "x.c", '/', "x.c"},
      {"src", "x.c", '/', "src/x.c"},
      {"src/", "x.c", '/', "src/x.c"},
      {"C:\\tmp\\", "x.c", '\\', "C:\\tmp\\x.c"},
      {"C:\\tmp", "x.c", '\\', "C:\\tmp\\x.c"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JoinPath(c.folder, c.name, c.separator), c.joined) << c.folder;
  }
  EXPECT_EQ(LastName("a/b/c.c"), "c.c");
  EXPECT_EQ(LastName("c.c"), "c.c");
  EXPECT_EQ(LastName("a/"), "");
#ifdef _WIN32
  EXPECT_EQ(LastName("a\\b.c"), "b.c");
  EXPECT_EQ(JoinPath("src/", "x.c", '\\'), "src/x.c");
#else
  EXPECT_EQ(LastName("a\\b.c"), "a\\b.c");
#endif
}

}  // namespace
}  // namespace brenok
