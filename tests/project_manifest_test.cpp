#include "cli/project_manifest.h"

#include <gtest/gtest.h>

#include <algorithm>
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
  manifest.page_key = 0xABCull;
  manifest.page_size = 11747202;
  const std::optional<Manifest> keyed = ParseManifest(FormatManifest(manifest));
  ASSERT_TRUE(keyed);
  EXPECT_EQ(keyed->page_key, 0xABCull);
  EXPECT_EQ(keyed->page_size, 11747202u);
  EXPECT_EQ(FormatManifest(*keyed), FormatManifest(manifest));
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
           std::string("brenok project report 3\n"),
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
  // The format before the page's key, and the key's line.
  EXPECT_TRUE(ParseManifest("brenok project report 2\noptions\tx\nproject\t00ff\t12\n" + file));
  EXPECT_FALSE(ParseManifest("brenok project report 2\noptions\tx\nproject\tzz\t12\n"));
  EXPECT_FALSE(ParseManifest(head + file + "fn\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\n"));
}

TEST(ProjectManifest, HashSeesEveryByte) {
  const std::string text = "int main(void) {\n  return 0;\n}\n";
  EXPECT_EQ(ContentHash(text), ContentHash(std::string(text)));
  for (size_t i = 0; i < text.size(); ++i) {
    std::string changed = text;
    changed[i] ^= 1;
    EXPECT_NE(ContentHash(changed), ContentHash(text)) << i;
  }
  // Past the four lanes' 32 bytes: every byte of the blocks, of the words
  // after them and of the tail counts, and so does where it stands.
  const std::string longer = text + text + text + "// 3 more words\n";
  ASSERT_EQ(longer.size() % 32 % 8, 5u);
  for (size_t i = 0; i < longer.size(); ++i) {
    std::string changed = longer;
    changed[i] ^= 0x80;
    EXPECT_NE(ContentHash(changed), ContentHash(longer)) << i;
  }
  std::string swapped = longer;
  std::swap(swapped[0], swapped[8]);
  EXPECT_NE(ContentHash(swapped), ContentHash(longer));
  EXPECT_NE(ContentHash(text + '\0'), ContentHash(text));
  EXPECT_NE(ContentHash(""), ContentHash(std::string(1, '\0')));
}

// The hash of text given in pieces is the hash of the text, wherever it is
// cut: in a block, at its end, in the words or the tail after the blocks,
// into empty pieces, and into pieces of one byte.
TEST(ProjectManifest, HashOfPiecesIsTheHashOfTheirText) {
  std::string text;
  for (int i = 0; i < 13; ++i) text += "line " + std::to_string(i * 7919) + ";\n";
  ASSERT_GT(text.size(), 100u);
  ASSERT_NE(text.size() % 32, 0u);
  const uint64_t whole = ContentHash(text);
  for (size_t first = 0; first <= text.size(); ++first) {
    for (const size_t second : {first, first + 1, first + 31, first + 32, first + 33}) {
      const size_t cut = std::min(second, text.size());
      ContentHasher hasher(text.size());
      hasher.Add(std::string_view(text).substr(0, first));
      hasher.Add("");
      hasher.Add(std::string_view(text).substr(first, cut - first));
      hasher.Add(std::string_view(text).substr(cut));
      ASSERT_EQ(hasher.Finish(), whole) << first << " " << cut;
    }
  }
  ContentHasher bytes(text.size());
  for (const char c : text) bytes.Add(std::string_view(&c, 1));
  EXPECT_EQ(bytes.Finish(), whole);
  EXPECT_EQ(ContentHasher(0).Finish(), ContentHash(""));
  // The length counts: the same pieces under another length differ.
  ContentHasher other(text.size() + 1);
  other.Add(text);
  EXPECT_NE(other.Finish(), whole);
}

}  // namespace
}  // namespace brenok
