#include "project/project_manifest.h"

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
  entry.page_sizes = {0, 18446744073709551615ull};
  entry.summary.language = "J";
  entry.summary.lines = 77;
  entry.summary.deepest = 4;
  entry.function_count = 2;
  entry.functions_hash = 0x0123456789ABCDEFull;
  entry.stamp = 0xFFFFFFFFFFFFFFFFull;
  manifest.entries.push_back(entry);
  entry.complete = false;
  entry.pages = {"b.c.txt"};
  entry.page_sizes.clear();  // not known: written as 0
  entry.function_count = 0;
  entry.functions_hash = FunctionListHash({});
  manifest.entries.push_back(entry);
  entry.pages.clear();
  manifest.entries.push_back(entry);

  const std::string text = FormatManifest(manifest);
  EXPECT_EQ(text.find('\r'), std::string::npos);
  EXPECT_EQ(text.compare(0, 24, "brenok project report 7\n"), 0);
  const std::optional<Manifest> read = ParseManifest(text, PathRules::kPosix);
  ASSERT_TRUE(read);
  EXPECT_EQ(FormatManifest(*read), text);
  EXPECT_EQ(read->entries[0].page_sizes, manifest.entries[0].page_sizes);
  EXPECT_EQ(read->entries[1].page_sizes, std::vector<uint64_t>{0});
  manifest.page_key = 0xABCull;
  manifest.page_size = 11747202;
  const std::optional<Manifest> keyed = ParseManifest(FormatManifest(manifest), PathRules::kPosix);
  ASSERT_TRUE(keyed);
  EXPECT_EQ(keyed->page_key, 0xABCull);
  EXPECT_EQ(keyed->page_size, 11747202u);
  EXPECT_EQ(FormatManifest(*keyed), FormatManifest(manifest));
  // The cross-references: a page's links key, the list pages with their sizes.
  manifest.entries[0].links_key = 0xFEEDull;
  manifest.xref_pages = {"xref/01/23456789abcdef.html", "xref/names.js"};
  manifest.xref_sizes = {120, 0};
  const std::optional<Manifest> linked = ParseManifest(FormatManifest(manifest), PathRules::kPosix);
  ASSERT_TRUE(linked);
  EXPECT_EQ(linked->entries[0].links_key, 0xFEEDull);
  EXPECT_EQ(linked->entries[1].links_key, 0u);
  EXPECT_EQ(linked->xref_pages, manifest.xref_pages);
  EXPECT_EQ(linked->xref_sizes, manifest.xref_sizes);
  EXPECT_EQ(FormatManifest(*linked), FormatManifest(manifest));
  // `text` in the earlier format `head`: refused while it holds a line of
  // `kind`, which that format has not, and read without it.
  const auto in_earlier_format = [](std::string text, const std::string& head,
                                    const std::string& kind) {
    text.replace(0, head.size(), head);
    EXPECT_FALSE(ParseManifest(text, PathRules::kPosix)) << head;
    const size_t line = text.find(kind + "\t");
    text.erase(line, text.find('\n', line) + 1 - line);
    return ParseManifest(text, PathRules::kPosix);
  };
  // The function index's key; the format before has none, and takes no line of it.
  manifest.index_key = 0x5EEDull;
  const std::string indexed = FormatManifest(manifest);
  const std::optional<Manifest> with_index = ParseManifest(indexed, PathRules::kPosix);
  ASSERT_TRUE(with_index);
  EXPECT_EQ(with_index->index_key, 0x5EEDull);
  EXPECT_EQ(FormatManifest(*with_index), indexed);
  const std::optional<Manifest> older =
      in_earlier_format(indexed, "brenok project report 5\n", "index");
  ASSERT_TRUE(older);
  EXPECT_EQ(older->index_key, 0u);
  EXPECT_EQ(older->entries[0].links_key, 0xFEEDull);
  EXPECT_EQ(older->xref_pages, manifest.xref_pages);
  // The record of the cross-references; the format before has none.
  manifest.record_hash = 0xC0FFEEull;
  manifest.record_size = 4'000'000'000ull;
  const std::string recorded = FormatManifest(manifest);
  const std::optional<Manifest> with_record = ParseManifest(recorded, PathRules::kPosix);
  ASSERT_TRUE(with_record);
  EXPECT_EQ(with_record->record_hash, 0xC0FFEEull);
  EXPECT_EQ(with_record->record_size, 4'000'000'000ull);
  EXPECT_EQ(FormatManifest(*with_record), recorded);
  const std::optional<Manifest> unrecorded =
      in_earlier_format(recorded, "brenok project report 6\n", "references");
  ASSERT_TRUE(unrecorded);
  EXPECT_EQ(unrecorded->record_hash, 0u);
  EXPECT_EQ(unrecorded->index_key, 0x5EEDull);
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
    const std::optional<Manifest> read = ParseManifest(head + file, PathRules::kPosix);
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
    const std::optional<Manifest> again = ParseManifest(FormatManifest(*read), PathRules::kPosix);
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
  const std::string current = "brenok project report 5\noptions\tx\n";
  const std::string sized_line = line + "\ta.c.htm\t9\n";
  for (const std::string& text : {
           std::string(),
           std::string("<html>\n"),
           std::string("brenok project report 8\n"),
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
           // The format before: pages on the file's line, no sizes, no functions.
           now + "file\t1\t2\t3\tC\t4\t5\t0\t6\ta.c\n",  // a field short
           now + line + "\t../a.c.htm\n",
           now + line + "\ta.c.htm\t\n",
           now + line + "\ta.c.htm\nfn\t1\tmain\tint\t1\n",
           now + line + "\nfile\t1\t2\t3\tC\t4\t5\tx\t6\t7\ta.c\n",
           now + line + "\nfile\t1\t2\t3\tC\t4\t5\t0\t6\tzz\ta.c\n",  // no stamp
           now + line + "\npage\ta.c.htm\n",
           now + file,
           // The cross-references' lines: only in the current format, a links
           // key after a file line, pages inside the folder with their sizes.
           now + line + "\nlinks\t1\n",
           current + "links\t1\n",
           current + sized_line + "links\tzz\n",
           current + "xref\t../a.html\t1\n",
           current + "xref\txref/a.html\n",
           current + "xref\txref/a.html\tx\n",
       }) {
    EXPECT_FALSE(ParseManifest(text, PathRules::kPosix)) << text;
  }
  EXPECT_TRUE(
      ParseManifest(head + file + "page\tsub/a.c.htm\nfn\t1\tmain\tint\t1\n", PathRules::kPosix));
  EXPECT_TRUE(
      ParseManifest(current + sized_line + "links\t1\nxref\txref/a.html\t3\n", PathRules::kPosix));
  // The format before this one, without the pages' sizes, is still read;
  // the current one has a size after each page.
  const std::optional<Manifest> unsized =
      ParseManifest(now + line + "\tsub/a.c.htm\ta.index.htm\n", PathRules::kPosix);
  ASSERT_TRUE(unsized);
  EXPECT_EQ(unsized->entries[0].pages.size(), 2u);
  EXPECT_TRUE(unsized->entries[0].page_sizes.empty());
  // No more pages than the current format writes back with their sizes.
  std::string seven;
  for (int i = 0; i < 7; ++i) seven += "\tp" + std::to_string(i) + ".htm";
  EXPECT_TRUE(ParseManifest(now + line + seven + "\n", PathRules::kPosix));
  EXPECT_FALSE(ParseManifest(now + line + seven + "\tp7.htm\n", PathRules::kPosix));
  // The same for the earliest formats, whose pages can stand on lines of
  // their own below the file's.
  std::string pages;
  for (int i = 0; i < 7; ++i) pages += "page\tq" + std::to_string(i) + ".htm\n";
  EXPECT_TRUE(ParseManifest(head + file + pages, PathRules::kPosix));
  EXPECT_FALSE(ParseManifest(head + file + pages + "page\tq7.htm\n", PathRules::kPosix));
  const std::string sized = "brenok project report 4\noptions\tx\n" + line;
  const std::optional<Manifest> read =
      ParseManifest(sized + "\tsub/a.c.htm\t12\ta.htm\t0\n", PathRules::kPosix);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->entries[0].page_sizes, (std::vector<uint64_t>{12, 0}));
  for (const char* tail : {"\tsub/a.c.htm\n", "\tsub/a.c.htm\t-1\n", "\tsub/a.c.htm\tx\n",
                           "\tsub/a.c.htm\t1\ta.htm\n"}) {
    EXPECT_FALSE(ParseManifest(sized + tail, PathRules::kPosix)) << tail;
  }
  // The page's key.
  EXPECT_TRUE(ParseManifest(now + "project\t00ff\t12\n", PathRules::kPosix));
  EXPECT_FALSE(ParseManifest(now + "project\tzz\t12\n", PathRules::kPosix));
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

// A page's name leaves the folder by the rules of the folder's system: a
// '\' or ':' only under Windows rules, whichever system reads it.
TEST(ProjectManifest, KeepsPagesInsideTheFolderByTheRulesOfItsSystem) {
  const struct {
    const char* page;
    bool posix;
    bool windows;
  } cases[] = {
      {"a.c.htm", true, true},       {"sub/a.c.htm", true, true},   {"", false, false},
      {"/a.htm", false, false},      {"../a.htm", false, false},    {"sub/../a.htm", false, false},
      {"sub//a.htm", false, false},  {"sub/./a.htm", false, false}, {"sub/", false, false},
      {"..\\a.htm", true, false},    {"sub\\a.htm", true, false},   {"C:a.htm", true, false},
      {"a.htm:stream", true, false}, {"d:\\x/a.htm", true, false},
  };
  const std::string head = "brenok project report 4\noptions\tx\n";
  const std::string line = "file\t1\t2\t3\tC\t4\t5\t0\t6\t7\ta.c\t";
  for (const auto& c : cases) {
    EXPECT_EQ(IsInsideFolder(c.page, PathRules::kPosix), c.posix) << c.page;
    EXPECT_EQ(IsInsideFolder(c.page, PathRules::kWindows), c.windows) << c.page;
    if (*c.page == '\0') continue;
    const std::string text = head + line + c.page + "\t9\n";
    EXPECT_EQ(ParseManifest(text, PathRules::kPosix).has_value(), c.posix) << c.page;
    EXPECT_EQ(ParseManifest(text, PathRules::kWindows).has_value(), c.windows) << c.page;
    EXPECT_EQ(SalvageManifest(text, PathRules::kWindows).entries.size(), c.windows ? 1u : 0u)
        << c.page;
  }
  EXPECT_EQ(PathRulesOf('/'), PathRules::kPosix);
  EXPECT_EQ(PathRulesOf('\\'), PathRules::kWindows);
}

// A refused manifest says where: the first line that is not one of a
// manifest (its header, a line cut short, CR LF line ends).
TEST(ProjectManifest, SaysWhichLineIsDamagedAndWhatIsStillReadable) {
  const std::string head = "brenok project report 4\noptions\tx\n";
  const std::string line = "file\t1\t2\t3\tC\t4\t5\t0\t6\t7\ta.c\ta.c.htm\t9\n";
  const struct {
    std::string text;
    size_t line;
  } cases[] = {
      {"", 1},
      {"brenok project report 4\r\noptions\tx\r\n", 1},
      {head + line + "file\t1\n", 4},
      {head + line + line.substr(0, 20), 4},
  };
  for (const auto& c : cases) {
    size_t damaged = 0;
    EXPECT_FALSE(ParseManifest(c.text, PathRules::kPosix, &damaged)) << c.text;
    EXPECT_EQ(damaged, c.line) << c.text;
  }
  // What can still be read of it: its file lines, none of them trusted,
  // none naming a page outside the folder.
  const Manifest salvaged = SalvageManifest(
      head + line + "junk\n" + "file\t1\t2\t3\tC\t4\t5\t0\t6\t7\tb.c\t../b.htm\t1\n" +
          "brenok project report 3\n" + "begun\t1\t2\t3\tC\t4\t5\t0\t6\t7\tc.c\tc.c.htm\n",
      PathRules::kPosix);
  ASSERT_EQ(salvaged.entries.size(), 2u);
  EXPECT_EQ(salvaged.entries[0].pages, std::vector<std::string>{"a.c.htm"});
  EXPECT_EQ(salvaged.entries[1].pages, std::vector<std::string>{"c.c.htm"});
  for (const ManifestEntry& entry : salvaged.entries) EXPECT_FALSE(entry.complete);
  EXPECT_TRUE(salvaged.options.empty());
}

}  // namespace
}  // namespace brenok
