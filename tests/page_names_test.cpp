/*
 * Checks how a source path becomes page file names and how a number is read back out of one.
 * ReportStem cuts and cleans the path, ReportPageNames and PageName add number, role and ending,
 * and the last test feeds PageName's result to PageNumber to see that the two agree.
 */
#include "project/page_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brenok {
namespace {

TEST(PageNames, StemIsTheSourceNameWithLinkCharactersReplaced) {
  // Only the last name of the path counts, so "/a b/" is dropped while the blank in "R&D <1>.cpp"
  // stays. Each of # and ? turns into its own _, giving C__.c; a path without a usable last name
  // falls back to "report".
  const std::pair<std::string, std::string> cases[] = {
      {"src/x.c", "x.c"},     {"x.c", "x.c"},           {"/a b/R&D <1>.cpp", "R&D <1>.cpp"},
      {"dir/C#?.c", "C__.c"}, {"a:b%20.c", "a_b_20.c"}, {"tab\there.c", "tab_here.c"},
      {"dir/", "report"},     {"", "report"},           {"..", "report"},
  };
  for (const auto& [path, stem] : cases) EXPECT_EQ(ReportStem(path), stem) << path;
#ifdef _WIN32
  EXPECT_EQ(ReportStem("dir\\x.c"), "x.c");
#else
  EXPECT_EQ(ReportStem("dir\\x.c"), "dir_x.c");
#endif
}

// The names of one report in each form, as the command line's folder and a
// project report both give them.
TEST(PageNames, EachFormHasItsPages) {
  struct Case {
    OutputTarget out;
    bool frame;
    int number;
    std::vector<std::string> pages;
    const char* project_page;
  };
  const Case cases[] = {
      {OutputTarget::TEXT, false, 1, {"sub/x.c.txt"}, "index.txt"},
      {OutputTarget::CLIP, true, 3, {"sub/x.c-3.txt"}, "index.txt"},
      {OutputTarget::WWW, false, 1, {"sub/x.c.htm"}, "index.htm"},
      {OutputTarget::WWWX, false, 2, {"sub/x.c-2.htm"}, "index.htm"},
      {OutputTarget::WWW,
       true,
       2,
       {"sub/x.c-2.htm", "sub/x.c-2.index.htm", "sub/x.c-2.source.htm"},
       "index.htm"},
  };
  for (const Case& c : cases) {
    Options options;
    options.Out = c.out;
    options.Frame = c.frame;
    EXPECT_EQ(ReportPageNames("sub/", "x.c", c.number, options), c.pages);
    EXPECT_EQ(ProjectPageName(options), c.project_page);
    EXPECT_NE(OtherProjectPageName(options), c.project_page);
  }
  // PageName keeps the # of the stem it is given, while ReportPageNames replaces it. The five
  // characters compared stop before the ending, so the form chosen by the default options does not
  // matter.
  EXPECT_EQ(PageName("a#b.c", 1, PageRole::kSource, ".htm"), "a#b.c.source.htm");
  EXPECT_EQ(ReportPageNames("", "a#b.c", 1, Options())[0].substr(0, 5), "a_b.c");
}

// PageNumber reads back exactly what PageName writes, and nothing else.
TEST(PageNames, NumbersAreReadBackFromTheNames) {
  for (const int number : {1, 2, 10, 123456789}) {
    for (const PageRole role : {PageRole::kReport, PageRole::kIndex, PageRole::kSource}) {
      EXPECT_EQ(PageNumber(PageName("x.c", number, role, ".htm"), "x.c", role, ".htm"), number);
    }
  }
  const struct {
    const char* name;
    PageRole role;
  } kNotNames[] = {
      {"x.c.txt", PageRole::kReport},    {"x.c-1.htm", PageRole::kReport},
      {"x.c-02.htm", PageRole::kReport}, {"x.c-.htm", PageRole::kReport},
      {"x.c-2a.htm", PageRole::kReport}, {"x.c-2.index.htm", PageRole::kSource},
      {"y.c.htm", PageRole::kReport},    {"x.c-12345678901.htm", PageRole::kReport},
      {"x.cc.htm", PageRole::kReport},   {".htm", PageRole::kReport},
  };
  // Zero means no match. Number 1 is written without a suffix, so -1 is refused, as are leading
  // zeros and an eleven-digit number, which a 32-bit int cannot hold.
  for (const auto& c : kNotNames) EXPECT_EQ(PageNumber(c.name, "x.c", c.role, ".htm"), 0) << c.name;
}

}  // namespace
}  // namespace brenok
