#include "project/cross_reference_links.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "analysis/html_escape.h"
#include "support/cross_reference_helpers.h"
#include "support/page_text.h"
#include "support/temp_dir.h"

namespace brenok {
namespace {

// A small tree: a static init beside a visible one, a macro defined in two
// headers, and a folder whose name needs percent-encoding.
struct Tree {
  std::vector<std::string> paths = {"src/a.c", "src/b c/b.c", "src/c.c", "x.h", "y.h"};
  std::vector<std::string> sources = {
      "static int init(void) { return 0; }\nint shared(void) { return init(); }\n",
      "int init(void) { return 1; }\nvoid run(void) { shared(); init(); }\n",
      "void go(void) {\n  init(); init(); MAX(1, 2);\n}\n",
      "#define MAX(a, b) a\n",
      "#define MAX(a, b) b\n",
  };
  std::vector<CrossReferenceFacts> facts;
  std::vector<std::vector<std::string>> lines;
  CrossReferencePlaces places;

  Tree() { Build(); }
  Tree(std::vector<std::string> other_paths, std::vector<std::string> other_sources)
      : paths(std::move(other_paths)), sources(std::move(other_sources)) {
    Build();
  }
  void Build() {
    for (size_t i = 0; i < paths.size(); ++i) {
      facts.push_back(testing::FactsOfText(sources[i], paths[i]));
      std::vector<std::string> split;
      for (size_t start = 0, end; (end = sources[i].find('\n', start)) != std::string::npos;
           start = end + 1) {
        split.push_back(sources[i].substr(start, end - start));
      }
      lines.push_back(split);
      places.pages.push_back(paths[i] + ".htm");
      places.names.push_back(paths[i]);
    }
  }
  std::vector<const CrossReferenceFacts*> Pointers() const {
    std::vector<const CrossReferenceFacts*> pointers;
    for (const CrossReferenceFacts& f : facts) pointers.push_back(&f);
    return pointers;
  }
  std::string Drawn(const CrossReferenceTable& table, uint32_t file, size_t line) const {
    const CrossReferenceLinks links(
        table, places, file, [&, file](size_t i) { return std::string_view(lines[file][i]); });
    std::string out;
    if (!links.Draw(line, EscapeHtmlText(lines[file][line]), out)) return "(none)";
    return out;
  }
};

// The address of the list a key names in a bucket page.
std::string InBucket(const std::string& key) {
  return CrossReferenceBucketPath("b", key) + "#" + CrossReferenceSectionId(key);
}

// The sections of list pages by their addresses ("PAGE#ID"), each with its
// page's path.
struct Section {
  std::string page, text;
};
std::map<std::string, Section> Sections(const std::map<std::string, std::string>& pages) {
  std::map<std::string, Section> sections;
  constexpr std::string_view kStart = "<section id=\"";
  for (const auto& [path, text] : pages) {
    for (size_t at = text.find(kStart); at != std::string::npos; at = text.find(kStart, at + 1)) {
      const size_t id = at + kStart.size();
      const size_t end = text.find("</section>", id);
      const std::string address = path + "#" + text.substr(id, text.find('"', id) - id);
      EXPECT_TRUE(sections.emplace(address, Section{path, text.substr(at, end - at)}).second)
          << address;
    }
  }
  return sections;
}

std::map<std::string, std::string> ListPages(const Tree& tree, const CrossReferenceTable& table) {
  std::map<std::string, std::string> pages;
  WriteCrossReferenceLists(
      table, tree.places,
      [&](uint32_t file, size_t line) { return std::string_view(tree.lines[file][line]); },
      [&](const std::string& path, const std::function<void(PageWriter&)>& write) {
        EXPECT_TRUE(pages.emplace(path, testing::PageText(write)).second) << path;
      });
  return pages;
}

std::string A(std::string_view href, std::string_view title, std::string_view name) {
  return "<a href=\"" + std::string(href) + "\" title=\"" + std::string(title) +
         "\" style=\"color:inherit\">" + std::string(name) + "</a>";
}

TEST(CrossReferenceLinks, UsesLeadToTheirDefinitionOrItsList) {
  Tree tree;
  const CrossReferenceTable table(tree.Pointers());
  AddDefinitionListPages(table, tree.places);
  const std::string b_init =
      A("../src/b%20c/b.c.htm#L1", "int init(void) \xE2\x80\x94 b.c:1", "init");
  const std::string max_list = "../" + InBucket("d\nMAX\nx.h\n0\nMAX\ny.h\n0");
  EXPECT_EQ(tree.Drawn(table, 2, 1), "  " + b_init + "(); " + b_init + "(); " +
                                         A(max_list, "2 definitions", "MAX") + "(1, 2);");
  // A file's own init wins; the definition's name leads to its uses.
  const std::string a_uses = "../" + UseListAddress(table, tree.places, {0, 0});
  EXPECT_EQ(tree.Drawn(table, 0, 0),
            "static int " + A(a_uses, "1 use", "init") + "(void) { return 0; }");
  const std::string shared_uses = "../" + UseListAddress(table, tree.places, {0, 1});
  EXPECT_EQ(tree.Drawn(table, 0, 1),
            "int " + A(shared_uses, "1 use", "shared") + "(void) { return " +
                A("#L1", "static int init(void) \xE2\x80\x94 a.c:1", "init") + "(); }");
  // The uses of a file's definitions are sections of one page of the file's.
  const std::string a_page = "../" + CrossReferenceBucketPath("u", "src/a.c") + "#";
  EXPECT_TRUE(a_uses.starts_with(a_page)) << a_uses;
  EXPECT_TRUE(shared_uses.starts_with(a_page)) << shared_uses;
  EXPECT_NE(a_uses, shared_uses);
  // A line without uses or used definitions is left to the writer.
  EXPECT_EQ(tree.Drawn(table, 2, 2), "(none)");
}

TEST(CrossReferenceLinks, ListsAreWrittenOnceGroupedByFileAndBucket) {
  Tree tree;
  const CrossReferenceTable table(tree.Pointers());
  AddDefinitionListPages(table, tree.places);
  const std::map<std::string, std::string> pages = ListPages(tree, table);
  std::map<std::string, Section> sections = Sections(pages);
  // MAX's two definitions; the uses of b's init, a's init, shared, and
  // those of MAX, which its two definitions share: a.c's two lists of uses
  // in its page, b.c's in its own, MAX's two in buckets.
  const std::string list = InBucket("d\nMAX\nx.h\n0\nMAX\ny.h\n0");
  ASSERT_TRUE(sections.contains(list));
  EXPECT_NE(sections[list].text.find("<a href=\"../../x.h.htm#L1\">x.h:1</a>  #define MAX(a, b)"),
            std::string::npos)
      << sections[list].text;
  const Section& b_uses = sections[UseListAddress(table, tree.places, {1, 0})];
  EXPECT_EQ(b_uses.page, CrossReferenceBucketPath("u", "src/b c/b.c"));
  EXPECT_NE(b_uses.text.find(
                "3 uses<br>\nsrc/b c/b.c\n      <a href=\"../../src/b%20c/b.c.htm#L2\">2</a>  "
                "void run(void) { shared(); init(); }\nsrc/c.c\n      "
                "<a href=\"../../src/c.c.htm#L2\">2</a>  init(); init(); MAX(1, 2);\n"),
            std::string::npos)
      << b_uses.text;
  const std::string max_uses = UseListAddress(table, tree.places, {3, 0});
  EXPECT_EQ(max_uses, UseListAddress(table, tree.places, {4, 0}));
  EXPECT_NE(sections[max_uses].text.find("【参照一覧】<a href=\"../../" + list +
                                         "\">MAX</a> \xE2\x80\x94 2 definitions\n1 use<br>\n"),
            std::string::npos)
      << sections[max_uses].text;
  EXPECT_EQ(sections.size(), 5u);
  const std::string a_page = CrossReferenceBucketPath("u", "src/a.c");
  ASSERT_TRUE(pages.contains(a_page));
  EXPECT_NE(pages.at(a_page).find("<title>src/a.c</title>"), std::string::npos);
  EXPECT_EQ(sections[UseListAddress(table, tree.places, {0, 1})].page, a_page);
  std::set<std::string> paths = {a_page, b_uses.page,
                                 CrossReferenceBucketPath("b", "d\nMAX\nx.h\n0\nMAX\ny.h\n0"),
                                 sections[max_uses].page};
  EXPECT_EQ(pages.size(), paths.size());
}

// More files than buckets: files share pages, and each use list is still
// its own section, reached by its address, headed by its own definition.
TEST(CrossReferenceLinks, FilesShareTheirPagesAndKeepTheirLists) {
  std::vector<std::string> paths, sources;
  for (int i = 0; i < 1100; ++i) {
    paths.push_back("f" + std::to_string(i) + ".c");
    sources.push_back("static int init(void) { return 0; }\nint main_" + std::to_string(i) +
                      "(void) { return init(); }\n");
  }
  Tree tree(paths, sources);
  const CrossReferenceTable table(tree.Pointers());
  AddDefinitionListPages(table, tree.places);
  const std::map<std::string, std::string> pages = ListPages(tree, table);
  const std::map<std::string, Section> sections = Sections(pages);
  EXPECT_EQ(sections.size(), paths.size());
  EXPECT_LE(pages.size(), size_t{kCrossReferenceBuckets});
  size_t shared = 0;
  for (uint32_t file = 0; file < paths.size(); ++file) {
    const auto found = sections.find(UseListAddress(table, tree.places, {file, 0}));
    ASSERT_NE(found, sections.end()) << paths[file];
    EXPECT_NE(
        found->second.text.find("static int init(void)</a> \xE2\x80\x94 " + paths[file] + ":1"),
        std::string::npos)
        << found->second.text;
    const bool alone = pages.at(found->second.page).find("<title>" + paths[file] + "</title>") !=
                       std::string::npos;
    shared += alone ? 0 : 1;
  }
  EXPECT_GT(shared, 0u);
}

// 50,000 definitions of one name: their list is one section, and the uses
// they share another, however many uses lead there.
TEST(CrossReferenceLinks, ManyDefinitionsOfOneNameAreListedOnce) {
  std::string header;
  for (int i = 0; i < 50000; ++i) header += "#define M " + std::to_string(i) + "\n";
  std::string user = "int f(void)\n{\n";
  for (int i = 0; i < 200; ++i) user += "  g(M);\n";
  user += "}\n";
  Tree tree({"m.h", "u.c"}, {header, user});
  const CrossReferenceTable table(tree.Pointers());
  AddDefinitionListPages(table, tree.places);
  const std::map<std::string, std::string> pages = ListPages(tree, table);
  const std::map<std::string, Section> sections = Sections(pages);
  ASSERT_EQ(sections.size(), 2u);
  size_t bytes = 0;
  for (const auto& [path, text] : pages) bytes += text.size();
  // A row per definition and per line of use, once.
  EXPECT_LT(bytes, size_t{50000} * 80);
  const std::string uses = UseListAddress(table, tree.places, {0, 0});
  EXPECT_EQ(uses, UseListAddress(table, tree.places, {0, 49999}));
  ASSERT_TRUE(sections.contains(uses));
  EXPECT_NE(sections.at(uses).text.find("200 uses<br>"), std::string::npos);
}

// Foo and foo, each defined twice, keep their own lists on a disk that
// folds case (under Windows): every page written reads back as written.
TEST(CrossReferenceLinks, ListPagesStayApartOnADiskThatFoldsCase) {
  Tree tree({"a.h", "b.h", "c.h", "d.h", "u.c"},
            {"#define Foo 1\n", "#define Foo 2\n", "#define foo 3\n", "#define foo 4\n",
             "int f(void)\n{\n  return Foo + foo;\n}\n"});
  const CrossReferenceTable table(tree.Pointers());
  AddDefinitionListPages(table, tree.places);
  const testing::TempDir folder;
  const std::map<std::string, std::string> pages = ListPages(tree, table);
  for (const auto& [path, text] : pages) {
    std::filesystem::create_directories(std::filesystem::path(folder / path).parent_path());
    testing::WriteFileBytes(folder / path, text);
  }
  // The two lists of definitions and the two lists of uses they share.
  const std::map<std::string, Section> sections = Sections(pages);
  ASSERT_EQ(sections.size(), 4u);
  size_t on_disk = 0;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(folder / std::string(kCrossReferenceFolder))) {
    on_disk += entry.is_regular_file() ? 1 : 0;
  }
  EXPECT_EQ(on_disk, pages.size());
  for (const auto& [path, text] : pages) EXPECT_EQ(testing::ReadFileBytes(folder / path), text);
  std::vector<std::string> headings;
  constexpr std::string_view kHeading = "【定義一覧】";
  for (const auto& [address, section] : sections) {
    const size_t at = section.text.find(kHeading);
    if (at != std::string::npos) {
      headings.push_back(section.text.substr(at, section.text.find('\n', at) - at));
    }
  }
  std::sort(headings.begin(), headings.end());
  EXPECT_EQ(headings, (std::vector<std::string>{"【定義一覧】Foo", "【定義一覧】foo"}));
}

// The project page's index: each entry to its own definition (the file's
// own, in order where entries repeat), and to its uses when it has any.
TEST(CrossReferenceLinks, FunctionIndexLeadsToDefinitionsAndUses) {
  Tree tree(
      {"src/a.c", "src/b c/b.c", "z.c"},
      {"static int init(void) { return 0; }\nint shared(void) { return init(); }\n",
       "int init(void) { return 1; }\nvoid run(void) { shared(); init(); }\n",
       "#ifdef X\nint twice(int v)\n{\n}\n#else\nint twice(int v)\n{\n  twice(1);\n}\n#endif\n"});
  const CrossReferenceTable table(tree.Pointers());
  AddDefinitionListPages(table, tree.places);
  std::vector<FileSummary> files(4);
  files[0].anchor_page = "src/a.c.htm";
  files[0].functions = {
      {"init", "static int", 1, true}, {"shared", "int", 2, true}, {"gone", "int", 3, true}};
  files[1].anchor_page = "src/b c/b.c.htm";
  files[1].functions = {{"init", "int", 1, true}, {"run", "void", 2, true}};
  files[2].anchor_page = "z.c.htm";
  files[2].functions = {{"twice", "int", 1, true}, {"twice", "int", 2, true}};
  files[3].anchor_page = "elsewhere.c.htm";  // not in the table
  files[3].functions = {{"init", "int", 1, true}};
  LinkFunctionIndex(table, tree.places, "index.htm", files);

  struct Expected {
    size_t file, entry;
    std::string definition, title, uses;
    size_t count;
  };
  const Expected expected[] = {
      {0, 0, "src/a.c.htm#L1", "static int init(void) \xE2\x80\x94 a.c:1",
       UseListAddress(table, tree.places, {0, 0}), 1},
      {0, 1, "src/a.c.htm#L2", "int shared(void) \xE2\x80\x94 a.c:2",
       UseListAddress(table, tree.places, {0, 1}), 1},
      {0, 2, "", "", "", 0},
      {1, 0, "src/b%20c/b.c.htm#L1", "int init(void) \xE2\x80\x94 b.c:1",
       UseListAddress(table, tree.places, {1, 0}), 1},
      {1, 1, "src/b%20c/b.c.htm#L2", "void run(void) \xE2\x80\x94 b.c:2", "", 0},
      // Both branches' twice are reached through one list: their uses are one page.
      {2, 0, "z.c.htm#L2", "int twice(int v) \xE2\x80\x94 z.c:2",
       UseListAddress(table, tree.places, {2, 1}), 1},
      {2, 1, "z.c.htm#L6", "int twice(int v) \xE2\x80\x94 z.c:6",
       UseListAddress(table, tree.places, {2, 1}), 1},
      {3, 0, "", "", "", 0},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(std::to_string(e.file) + ":" + std::to_string(e.entry));
    const ProjectFunction& function = files[e.file].functions[e.entry];
    EXPECT_EQ(function.definition_href, e.definition);
    EXPECT_EQ(function.definition_title, e.title);
    EXPECT_EQ(function.uses_href, e.uses);
    EXPECT_EQ(function.uses, e.count);
  }
}

// The key of the index's links changes exactly when a function entry's
// links would: its line, its header, the count or the list of its uses.
TEST(CrossReferenceLinks, FunctionIndexKeyFollowsTheLinksOfTheIndex) {
  const std::vector<std::string> paths = {"a.c", "b.c", "m.h"};
  const std::vector<std::string> base = {"int total(int a)\n{\n  return a;\n}\n",
                                         "int run(void)\n{\n  return 0;\n}\n", "#define M 1\n"};
  const auto key = [&](std::vector<std::string> sources) {
    Tree tree(paths, std::move(sources));
    const CrossReferenceTable table(tree.Pointers());
    AddDefinitionListPages(table, tree.places);
    return FunctionIndexKey(table, tree.places);
  };
  const uint64_t before = key(base);
  EXPECT_EQ(key(base), before);
  const struct {
    const char* what;
    size_t file;
    std::string source;
    bool changes;
  } cases[] = {
      {"a call added in another file", 1, "int run(void)\n{\n  return total(1);\n}\n", true},
      {"a function a line further down", 0, "\nint total(int a)\n{\n  return a;\n}\n", true},
      {"a parameter renamed", 0, "int total(int b)\n{\n  return b;\n}\n", true},
      {"a macro used", 1, "int run(void)\n{\n  return M;\n}\n", false},
      {"a comment appended", 0, base[0] + "/* end */\n", false},
  };
  for (const auto& c : cases) {
    std::vector<std::string> sources = base;
    sources[c.file] = c.source;
    EXPECT_EQ(key(sources) != before, c.changes) << c.what;
  }
}

}  // namespace
}  // namespace brenok
