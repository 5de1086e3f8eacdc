#include "project/source_tree.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/platform_fakes.h"

namespace brenok {
namespace {

// The walk over the file service, on the fake: what it takes, what it
// skips, and what it lists as unreadable or unlisted.
TEST(WalkSourceTree, TakesSourcesSkipsLinksToFoldersAndSaysWhatItCouldNotList) {
  testing::FakeFileSystem files;
  files.Put("/t/src/b.c", "int b;\n");
  files.Put("/t/src/a.c", "int a;\n");
  files.Put("/t/src/notes.txt", "");
  files.Put("/t/src/.hidden/h.c", "");
  files.Put("/t/src/sub/c.cpp", "int c;\n");
  files.Put("/t/src/gone/g.c", "");
  files.vanishing_folders.insert("/t/src/gone");  // removed while the walk runs
  files.Put("/t/src/out/a.c", "");                // the output folder, inside the tree
  files.links["/t/src/to-sub"] = "/t/src/sub";
  files.links["/t/src/link.c"] = "/t/src/a.c";
  files.links["/t/src/dangling.c"] = "/t/none";
  files.others.insert("/t/src/fifo.c");
  Options options;

  const SourceTree tree = WalkSourceTree({"/t/src"}, options, "/t/src/out", files);
  std::vector<std::pair<std::string, bool>> taken;  // relative, regular
  for (const TreeFile& file : tree.files) taken.emplace_back(file.relative, file.regular);
  EXPECT_EQ(taken, (std::vector<std::pair<std::string, bool>>{{"a.c", true},
                                                              {"b.c", true},
                                                              {"dangling.c", false},
                                                              {"fifo.c", false},
                                                              {"link.c", true},
                                                              {"sub/c.cpp", true}}));
  EXPECT_EQ(tree.files[0].source_path, "/t/src/a.c");
  EXPECT_EQ(tree.files[0].size, 7u);
  EXPECT_NE(tree.files[0].stamp, 0u);
  EXPECT_EQ(tree.files[4].size, 7u);  // the link counts as its file
  EXPECT_EQ(tree.folders, std::vector<std::string>{"sub"});
  EXPECT_EQ(tree.unlisted, std::vector<std::string>{"/t/src/gone"});

  // Several arguments stand under their own names; a file argument is
  // taken whatever its name, a missing one as unreadable.
  const SourceTree two =
      WalkSourceTree({"/t/src/sub/", "/t/src/notes.txt", "/t/missing.c"}, options, "", files);
  taken.clear();
  for (const TreeFile& file : two.files) taken.emplace_back(file.relative, file.regular);
  EXPECT_EQ(taken, (std::vector<std::pair<std::string, bool>>{
                       {"sub/c.cpp", true}, {"notes.txt", true}, {"missing.c", false}}));
  EXPECT_TRUE(two.files[1].refused);
  EXPECT_FALSE(two.files[0].refused);
}

// Each argument once, in the order first given; trailing separators aside,
// different paths stay apart (a lone "/" included).
TEST(DistinctArguments, KeepsTheFirstOfEachPath) {
  EXPECT_EQ(DistinctArguments({"src", "lib", "src/", "src//", "./src", "/", "//", "lib"}),
            (std::vector<std::string>{"src", "lib", "./src", "/"}));
  EXPECT_EQ(DistinctArguments({"a.c", "b.c"}), (std::vector<std::string>{"a.c", "b.c"}));
}

// A listed source the system will not look at (a device name on Windows)
// is kept as an unreadable source with the system's reason, never dropped;
// one gone since the listing is no source.
TEST(WalkSourceTree, AListedSourceThatCannotBeLookedAtIsUnreadable) {
  testing::FakeFileSystem fake;
  fake.Put("/tree/aux.c", "");
  fake.Put("/tree/main.c", "int x;\n");
  fake.failing_looks["/tree/aux.c"] = "a name Windows keeps for a device";
  Options options;
  const SourceTree tree = WalkSourceTree({"/tree"}, options, "/out", fake);
  ASSERT_EQ(tree.files.size(), 2u);
  EXPECT_EQ(tree.files[0].source_path, "/tree/aux.c");
  EXPECT_FALSE(tree.files[0].regular);
  EXPECT_EQ(tree.files[0].unreadable, "a name Windows keeps for a device");
  EXPECT_TRUE(tree.files[1].unreadable.empty());
}

}  // namespace
}  // namespace brenok
