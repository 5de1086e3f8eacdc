#include "cli/project_manifest.h"

#include <gtest/gtest.h>

#include <string>

namespace brenok {
namespace {

TEST(ProjectManifest, ReadsBackWhatItWrites) {
  Manifest manifest;
  manifest.options = "--target wwwx --ifdef A%B";
  ManifestEntry entry;
  entry.source_path = "src/a\tb\n%.c";
  entry.size = 1234;
  entry.modified = -5;
  entry.hash = 0xFEDCBA9876543210ull;
  entry.pages = {"src/a\tb\n%.c.htm", "src/a.index.htm"};
  entry.summary.relative = "a\tb";
  entry.summary.report_page = "src/x.htm";
  entry.summary.anchor_page = "src/x.source.htm";
  entry.summary.language = "J";
  entry.summary.lines = 77;
  entry.summary.deepest = 4;
  entry.summary.functions = {{"main", "static int", 1, true}, {"f", "", 2, false}};
  manifest.entries.push_back(entry);
  entry.complete = false;
  entry.pages = {"b.c.txt"};
  entry.summary.functions.clear();
  manifest.entries.push_back(entry);

  const std::string text = FormatManifest(manifest);
  EXPECT_EQ(text.find('\r'), std::string::npos);
  const std::optional<Manifest> read = ParseManifest(text);
  ASSERT_TRUE(read);
  EXPECT_EQ(FormatManifest(*read), text);
  ASSERT_EQ(read->entries.size(), 2u);
  EXPECT_EQ(read->options, manifest.options);
  const ManifestEntry& first = read->entries[0];
  EXPECT_EQ(first.source_path, "src/a\tb\n%.c");
  EXPECT_EQ(first.hash, 0xFEDCBA9876543210ull);
  EXPECT_EQ(first.modified, -5);
  EXPECT_TRUE(first.complete);
  EXPECT_FALSE(read->entries[1].complete);
  EXPECT_EQ(first.pages, manifest.entries[0].pages);
  ASSERT_EQ(first.summary.functions.size(), 2u);
  EXPECT_EQ(first.summary.functions[0].type, "static int");
  EXPECT_FALSE(first.summary.functions[1].anchored);
}

TEST(ProjectManifest, RefusesWhatIsNotOneOrPointsOutside) {
  const std::string head = "brenok project report 1\noptions\tx\n";
  const std::string file = "file\t1\t2\t3\tC\t4\t5\ta.c\ta.c\ta.c.htm\ta.c.htm\n";
  for (const std::string& text : {
           std::string(),
           std::string("<html>\n"),
           std::string("brenok project report 2\n"),
           head + file.substr(0, file.size() - 1),  // cut short
           head + "file\t1\t2\tzz\tC\t4\t5\ta.c\ta.c\ta.c.htm\ta.c.htm\n",
           head + "page\ta.c.htm\n",  // a page before any file
           head + file + "page\t../a.c.htm\n",
           head + file + "page\t/etc/passwd\n",
           head + file + "page\tsub//a.htm\n",
           head + file + "page\tsub/./a.htm\n",
           head + file + "page\t%zz\n",
           head + file + "unknown\n",
       }) {
    EXPECT_FALSE(ParseManifest(text)) << text;
  }
  EXPECT_TRUE(ParseManifest(head + file + "page\tsub/a.c.htm\nfn\t1\tmain\tint\t1\n"));
}

TEST(ProjectManifest, HashSeesEveryByte) {
  const std::string text = "int main(void) {\n  return 0;\n}\n";
  EXPECT_EQ(ContentHash(text), ContentHash(std::string(text)));
  for (size_t i = 0; i < text.size(); ++i) {
    std::string changed = text;
    changed[i] ^= 1;
    EXPECT_NE(ContentHash(changed), ContentHash(text)) << i;
  }
  EXPECT_NE(ContentHash(text + '\0'), ContentHash(text));
  EXPECT_NE(ContentHash(""), ContentHash(std::string(1, '\0')));
}

}  // namespace
}  // namespace brenok
