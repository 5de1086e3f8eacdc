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
  EXPECT_EQ(WithSeparator("C:/a/b\\c", '\\'), "C:\\a\\b\\c");
  EXPECT_EQ(WithSeparator("/tmp/a", '/'), "/tmp/a");
#ifdef _WIN32
  EXPECT_EQ(LastName("a\\b.c"), "b.c");
  EXPECT_EQ(JoinPath("src/", "x.c", '\\'), "src/x.c");
#else
  EXPECT_EQ(LastName("a\\b.c"), "a\\b.c");
#endif
}

// A device name counts in any case, with any ending and trailing dots or
// blanks, as any name of the path; names that only begin like one do not.
TEST(PathNames, WindowsDeviceNames) {
  for (const char* device : {"aux.c", "tree/AUX.c", "tree\\con\\x.c", "C:\\t\\Nul", "com1.java",
                             "LPT9", "prn.tar.c", "conin$.c", "CONOUT$", "con .c", "aux"}) {
    EXPECT_TRUE(NamesWindowsDevice(device)) << device;
  }
  for (const char* file : {"auxx.c", "a.aux", "com0.c", "com10.c", "lpt.c", "console.c",
                           "tree/conx/x.c", "", "C:\\tree\\main.c", "nul_.c"}) {
    EXPECT_FALSE(NamesWindowsDevice(file)) << file;
  }
}

}  // namespace
}  // namespace brenok
