#include "cli/project_manifest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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
  entry.summary.language = "J";
  entry.summary.lines = 77;
  entry.summary.deepest = 4;
  entry.function_count = 2;
  entry.functions_hash = 0x0123456789ABCDEFull;
  entry.stamp = 0xFFFFFFFFFFFFFFFFull;
  manifest.entries.push_back(entry);
  entry.complete = false;
  entry.pages = {"b.c.txt"};
  entry.function_count = 0;
  entry.functions_hash = FunctionListHash({});
  manifest.entries.push_back(entry);
  entry.pages.clear();
  manifest.entries.push_back(entry);

  const std::string text = FormatManifest(manifest);
  EXPECT_EQ(text.find('\r'), std::string::npos);
  EXPECT_EQ(text.compare(0, 24, "brenok project report 3\n"), 0);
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
  ASSERT_EQ(read->entries.size(), 3u);
  EXPECT_EQ(read->options, manifest.options);
  const ManifestEntry& first = read->entries[0];
  EXPECT_EQ(first.source_path, "src/a\tb\n%.c");
  EXPECT_EQ(first.hash, 0xFEDCBA9876543210ull);
  EXPECT_EQ(first.modified, -5);
  EXPECT_TRUE(first.complete);
  EXPECT_EQ(first.pages, manifest.entries[0].pages);
  EXPECT_EQ(first.summary.language, "J");
  EXPECT_EQ(first.summary.lines, 77u);
  EXPECT_EQ(first.summary.deepest, 4);
  EXPECT_EQ(first.function_count, 2u);
  EXPECT_EQ(first.functions_hash, 0x0123456789ABCDEFull);
  EXPECT_EQ(first.stamp, 0xFFFFFFFFFFFFFFFFull);
  // Functions that are not there are still to be read; none need no reading.
  EXPECT_FALSE(first.functions_read);
  EXPECT_FALSE(read->entries[1].complete);
  EXPECT_TRUE(read->entries[1].functions_read);
  EXPECT_TRUE(read->entries[2].pages.empty());
}

// Folders written by the earlier formats stay up to date: their entries
// come with their functions (and their number and hash), and without the
// page key, which was made another way.
TEST(ProjectManifest, ReadsTheEarlierFormats) {
  const std::string file =
      "file\t10\t20\t00000000000000ff\tC\t4\t2\tsrc/a.c\tsrc/a.c\tsrc/a.c.htm\tsrc/a.c.htm\n"
      "page\tsrc/a.c.htm\nfn\t1\tmain\tint\t1\nfn\t2\tf%09g\t\t0\n"
      "begun\t1\t2\t3\tC\t4\t5\tb.c\tb.c\tb.c.htm\tb.c.htm\n";
  for (const std::string& head : {std::string("brenok project report 1\noptions\tx\n"),
                                  std::string("brenok project report 2\noptions\tx\n"
                                              "project\t00000000000000aa\t12\n")}) {
    SCOPED_TRACE(head);
    const std::optional<Manifest> read = ParseManifest(head + file);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->options, "x");
    EXPECT_EQ(read->page_key, 0u);
    ASSERT_EQ(read->entries.size(), 2u);
    const ManifestEntry& first = read->entries[0];
    EXPECT_EQ(first.hash, 0xFFu);
    EXPECT_EQ(first.pages, std::vector<std::string>{"src/a.c.htm"});
    EXPECT_EQ(first.summary.lines, 4u);
    ASSERT_EQ(first.summary.functions.size(), 2u);
    EXPECT_EQ(first.summary.functions[1].name, "f\tg");
    EXPECT_FALSE(first.summary.functions[1].anchored);
    EXPECT_TRUE(first.functions_read);
    EXPECT_EQ(first.function_count, 2u);
    EXPECT_EQ(first.functions_hash, FunctionListHash(first.summary.functions));
    EXPECT_FALSE(read->entries[1].complete);
    EXPECT_TRUE(read->entries[1].functions_read);
    // Written anew in the current form, without the functions.
    const std::optional<Manifest> again = ParseManifest(FormatManifest(*read));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->entries[0].functions_hash, first.functions_hash);
    EXPECT_EQ(again->entries[0].pages, first.pages);
    EXPECT_TRUE(again->entries[0].summary.functions.empty());
  }
}

TEST(ProjectManifest, RefusesWhatIsNotOneOrPointsOutside) {
  const std::string head = "brenok project report 1\noptions\tx\n";
  const std::string file = "file\t1\t2\t3\tC\t4\t5\ta.c\ta.c\ta.c.htm\ta.c.htm\n";
  const std::string now = "brenok project report 3\noptions\tx\n";
  const std::string line = "file\t1\t2\t3\tC\t4\t5\t0\t6\t7\ta.c";
  for (const std::string& text : {
           std::string(),
           std::string("<html>\n"),
           std::string("brenok project report 4\n"),
           head + file.substr(0, file.size() - 1),  // cut short
           head + "file\t1\t2\tzz\tC\t4\t5\ta.c\ta.c\ta.c.htm\ta.c.htm\n",
           head + "page\ta.c.htm\n",  // a page before any file
           head + file + "page\t../a.c.htm\n",
           head + file + "page\t/etc/passwd\n",
           head + file + "page\tsub//a.htm\n",
           head + file + "page\tsub/./a.htm\n",
           head + file + "page\t%zz\n",
           head + file + "unknown\n",
           head + file + "fn\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\n",
           head + file + "fn\tone\tmain\tint\t1\n",
           // The current format: pages on the file's line, no functions.
           now + "file\t1\t2\t3\tC\t4\t5\t0\t6\ta.c\n",  // a field short
           now + line + "\t../a.c.htm\n",
           now + line + "\ta.c.htm\t\n",
           now + line + "\ta.c.htm\nfn\t1\tmain\tint\t1\n",
           now + line + "\nfile\t1\t2\t3\tC\t4\t5\tx\t6\t7\ta.c\n",
           now + line + "\nfile\t1\t2\t3\tC\t4\t5\t0\t6\tzz\ta.c\n",  // no stamp
           now + line + "\npage\ta.c.htm\n",
           now + file,
       }) {
    EXPECT_FALSE(ParseManifest(text)) << text;
  }
  EXPECT_TRUE(ParseManifest(head + file + "page\tsub/a.c.htm\nfn\t1\tmain\tint\t1\n"));
  EXPECT_TRUE(ParseManifest(now + line + "\tsub/a.c.htm\ta.index.htm\n"));
  // The page's key.
  EXPECT_TRUE(ParseManifest(now + "project\t00ff\t12\n"));
  EXPECT_FALSE(ParseManifest(now + "project\tzz\t12\n"));
}

// Every field of every function counts, and so does where it stands.
TEST(ProjectManifest, FunctionListHashSeesEveryField) {
  const std::vector<ProjectFunction> list = {{"main", "int", 1, true}, {"f", "", 2, false}};
  std::vector<std::vector<ProjectFunction>> others = {{}, {list[0]}, {list[1], list[0]}};
  for (int field = 0; field < 4; ++field) {
    for (size_t i = 0; i < list.size(); ++i) {
      std::vector<ProjectFunction> changed = list;
      ProjectFunction& function = changed[i];
      switch (field) {
        case 0:
          function.name += "x";
          break;
        case 1:
          function.type += "x";
          break;
        case 2:
          function.number += 1;
          break;
        default:
          function.anchored = !function.anchored;
      }
      others.push_back(changed);
    }
  }
  // A field's end is not where the next begins.
  others.push_back({{"mai", "nint", 1, true}, list[1]});
  const uint64_t hash = FunctionListHash(list);
  EXPECT_EQ(FunctionListHash(std::vector<ProjectFunction>(list)), hash);
  for (const std::vector<ProjectFunction>& other : others) {
    EXPECT_NE(FunctionListHash(other), hash) << other.size();
  }
}

// The function lists are found by their hash, each list once; a list that
// is not what its hash says is left out, and what is no list file is none.
TEST(ProjectManifest, FunctionListsAreFoundByTheirHash) {
  const std::vector<ProjectFunction> a = {{"main", "static int", 1, true}, {"f\tg%", "", 2, false}};
  const std::vector<ProjectFunction> b = {{"Run", "void", 3, true}};
  const std::vector<ProjectFunction> none;
  const std::string text = FormatFunctionLists({&a, &none, &b, &a});
  EXPECT_EQ(text.find('\r'), std::string::npos);
  auto read = ParseFunctionLists(text);
  ASSERT_TRUE(read);
  ASSERT_EQ(read->size(), 2u);
  const auto name = [](const std::vector<ProjectFunction>& list) {
    std::string names;
    for (const ProjectFunction& function : list) {
      names += function.name + "|" + function.type + "|" + std::to_string(function.number) +
               (function.anchored ? "|1;" : "|0;");
    }
    return names;
  };
  EXPECT_EQ(name(read->at(FunctionListHash(a))), name(a));
  EXPECT_EQ(name(read->at(FunctionListHash(b))), name(b));

  // A list changed after it was written is not found; the others are.
  std::string changed = text;
  const size_t run = changed.find("\tRun\t");
  ASSERT_NE(run, std::string::npos);
  changed[run + 1] = 'r';
  read = ParseFunctionLists(changed);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->count(FunctionListHash(b)), 0u);
  EXPECT_EQ(read->count(FunctionListHash(a)), 1u);
  // So is one cut short, or longer than its recorded length.
  const size_t b_line = text.find("list\t", text.find("list\t") + 1);
  ASSERT_NE(b_line, std::string::npos);
  for (const std::string& damaged :
       {text.substr(0, text.rfind("fn\t")), text + "fn\t4\tmore\t\t1\n"}) {
    read = ParseFunctionLists(damaged);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->size(), 1u) << damaged;
  }

  for (const std::string& wrong : {
           std::string(), std::string("brenok project report 3\n"),
           text.substr(0, text.size() - 1),  // its last line cut short
           std::string("brenok function lists 1\nfn\t1\tmain\tint\t1\n"),  // before any list
           text + "list\tzz\t1\n", text + "fn\t1\tmain\n",
           text + text.substr(text.find('\n') + 1),  // each list twice
       }) {
    EXPECT_FALSE(ParseFunctionLists(wrong)) << wrong;
  }
  read = ParseFunctionLists(FormatFunctionLists({}));
  ASSERT_TRUE(read);
  EXPECT_TRUE(read->empty());
}

TEST(ProjectManifest, HashSeesEveryByte) {
  const std::string text = "int main(void) {\n  return 0;\n}\n";
  EXPECT_EQ(ContentHash(text), ContentHash(std::string(text)));
  for (size_t i = 0; i < text.size(); ++i) {
    std::string changed = text;
    changed[i] ^= 1;
    EXPECT_NE(ContentHash(changed), ContentHash(text)) << i;
  }
  // Past the lanes' first block: every byte of the blocks, of the words
  // after them and of the tail counts, and so does where it stands.
  const std::string longer = text + text + text + "// 3 more words\n";
  ASSERT_GT(longer.size(), ContentHasher::kBlock);
  ASSERT_EQ(longer.size() % ContentHasher::kBlock % 8, 5u);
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

// A change of a word's top bit must not pass through its lane's step as a
// fixed change that a change of one or two bits of the lane's next word
// could undo (as it would through a single multiplication).
TEST(ProjectManifest, HashChangesOfTwoWordsOfALaneDoNotCancel) {
  std::string text;
  for (int i = 0; i < 10; ++i) text += "if (x) { y[" + std::to_string(i) + "] = 1; }\n";
  ASSERT_GE(text.size(), 2 * ContentHasher::kBlock);
  const uint64_t hash = ContentHash(text);
  for (const size_t word : {size_t{0}, ContentHasher::kBlock - 8}) {
    std::string first = text;
    first[word + 7] ^= '\x80';
    const size_t next = word + ContentHasher::kBlock;
    for (int bit = 0; bit < 64; ++bit) {
      for (int other = bit; other < 64; ++other) {
        std::string changed = first;
        changed[next + bit / 8] ^= static_cast<char>(1 << (bit % 8));
        if (other != bit) changed[next + other / 8] ^= static_cast<char>(1 << (other % 8));
        ASSERT_NE(ContentHash(changed), hash) << word << " " << bit << " " << other;
      }
    }
  }
}

// The hashes are kept in manifests: another value for the same bytes makes
// every report of every folder be written anew once. (Change them only
// with the hash itself.)
TEST(ProjectManifest, HashValuesStayWhatManifestsHold) {
  const auto pattern = [](size_t size) {
    std::string bytes(size, '\0');
    uint32_t x = 12345;
    for (char& c : bytes) {
      x = x * 1103515245u + 12345u;
      c = static_cast<char>(x >> 24);
    }
    return bytes;
  };
  const struct {
    size_t size;
    uint64_t hash;
  } cases[] = {
      {0, 0x8fda751d447eb4b3ull},    {1, 0xc2dd12c28e715894ull},      {7, 0x0397b7a155146f58ull},
      {8, 0xa5d93e8a35d1a10cull},    {63, 0xe72811b3ccec6aa7ull},     {64, 0xeb2b9db458f363f1ull},
      {65, 0x96271ae4337b1055ull},   {127, 0x0e6b2fb76242e0abull},    {128, 0x0c17f4fc8d707274ull},
      {1000, 0xad8316cc5b350987ull}, {100000, 0xeda2062f593c51c4ull},
  };
  for (const auto& c : cases) EXPECT_EQ(ContentHash(pattern(c.size)), c.hash) << c.size;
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
