#include "project/name_folding.h"

#include <gtest/gtest.h>

#include <string>

#include "support/platform_fakes.h"

namespace brenok {
namespace {

TEST(NameFolding, NamesFoldAsTheFileSystemComparesThem) {
  struct Case {
    const char* name;
    NameFolding folding;
    const char* folded;
  };
  for (const Case& c : {
           Case{"Sub/Foo.C.htm", NameFolding::kExact, "Sub/Foo.C.htm"},
           Case{"Sub/Foo.C.htm", NameFolding::kCase, "sub/foo.c.htm"},
           Case{"dir. /x. .htm", NameFolding::kCase, "dir. /x. .htm"},
           Case{"Dir. /X. .htm", NameFolding::kWindows, "dir/x. .htm"},
           Case{"a../b", NameFolding::kWindows, "a/b"},
           // Only ASCII letters fold; other bytes stay as they are.
           Case{"\xC3\x84"
                "Z.c",
                NameFolding::kCase,
                "\xC3\x84"
                "z.c"},
       }) {
    EXPECT_EQ(FoldedName(c.name, c.folding), c.folded) << c.name;
  }
}

// The folder is looked at: the probe's upper-case name finds the same file
// only on a file system that folds case.
TEST(NameFolding, TheFolderIsProbedNotGuessed) {
  testing::FakeFileSystem fake;
  EXPECT_EQ(FoldingOf(fake, "/out", ".lock"), NameFolding::kExact);  // no probe there
  fake.Put("/out/.lock", "");
  EXPECT_EQ(FoldingOf(fake, "/out", ".lock"), NameFolding::kExact);
  fake.Put("/out/.LOCK", "");  // another file of that name
  EXPECT_EQ(FoldingOf(fake, "/out", ".lock"), NameFolding::kExact);
  fake.files["/out/.LOCK"].number = fake.files["/out/.lock"].number;  // one file, as folded
  EXPECT_EQ(FoldingOf(fake, "/out", ".lock"), NameFolding::kCase);
}

}  // namespace
}  // namespace brenok
