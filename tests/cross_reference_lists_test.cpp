#include "report/cross_reference_lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/page_text.h"

namespace brenok {
namespace {

using testing::PageText;

// The page's lines after its head, up to "</pre></body>".
std::string Body(const std::string& page) {
  const size_t begin = page.find("<body><pre>\n") + 12;
  return page.substr(begin, page.find("</pre></body>") - begin);
}

TEST(CrossReferenceLists, DefinitionsLinkEachOneEscaped) {
  const std::vector<CrossReferenceRow> rows = {
      {"kernel/locking/mutex.c", 281, "void __sched mutex_lock(struct mutex *lock)",
       "../kernel/locking/mutex.c.htm#L281"},
      {"a&b/<x>.h", 9, "#define mutex_lock(l) f(l, \"'\")", "../a&amp;b/x's.htm#L9"},
  };
  const std::string page =
      PageText([&](PageWriter& p) { WriteDefinitionListPage("mutex_lock", rows, p); });
  EXPECT_NE(page.find("<title>mutex_lock</title>"), std::string::npos) << page;
  EXPECT_EQ(Body(page),
            "【定義一覧】mutex_lock\n"
            "2 definitions<br>\n"
            "<a href=\"../kernel/locking/mutex.c.htm#L281\">kernel/locking/mutex.c:281</a>  "
            "void __sched mutex_lock(struct mutex *lock)\n"
            "<a href=\"../a&amp;amp;b/x&#39;s.htm#L9\">a&amp;b/&lt;x&gt;.h:9</a>  "
            "#define mutex_lock(l) f(l, &quot;'&quot;)\n");
}

TEST(CrossReferenceLists, UsesAreCountedAndGroupedByFileOneRowPerLine) {
  const CrossReferenceRow definition{"acct.c", 587, "void acct_collect(long exitcode)",
                                     "../acct.c.htm#L587"};
  const std::string long_line = "\t f(" + std::string(300, 'x') + "\xCE\xA9";
  const std::vector<CrossReferenceRow> uses = {
      {"exit.c", 12, "  acct_collect(code); acct_collect(0);", "../exit.c.htm#L12"},
      {"exit.c", 12, "  acct_collect(code); acct_collect(0);", "../exit.c.htm#L12"},
      {"exit.c", 40, "if (a < b) acct_collect(1);", "../exit.c.htm#L40"},
      {"fork.c", 1234567, long_line, "../fork.c.htm#L1234567"},
  };
  const std::string page = PageText([&](PageWriter& p) { WriteUseListPage(definition, uses, p); });
  const std::string shown = "f(" + std::string(kCrossReferenceTextLimit - 2, 'x');
  EXPECT_EQ(Body(page),
            "【参照一覧】<a href=\"../acct.c.htm#L587\">void acct_collect(long exitcode)</a>"
            " \xE2\x80\x94 acct.c:587\n"
            "4 uses<br>\n"
            "exit.c\n"
            "     <a href=\"../exit.c.htm#L12\">12</a>  acct_collect(code); acct_collect(0);\n"
            "     <a href=\"../exit.c.htm#L40\">40</a>  if (a &lt; b) acct_collect(1);\n"
            "fork.c\n"
            "<a href=\"../fork.c.htm#L1234567\">1234567</a>  " +
                shown + "\n");
}

TEST(CrossReferenceLists, PagePathsStayApartWhereCaseFolds) {
  const std::string upper = CrossReferencePagePath("d\nFoo");
  const std::string lower = CrossReferencePagePath("d\nfoo");
  EXPECT_EQ(upper.size(), std::string("xref/01/23456789abcdef.html").size());
  EXPECT_TRUE(upper.starts_with("xref/") && upper.ends_with(".html"));
  EXPECT_NE(upper, lower);
  for (const char c : upper + lower) EXPECT_FALSE(c >= 'A' && c <= 'Z') << upper << lower;
  // A page keeps its name from run to run.
  EXPECT_EQ(upper, CrossReferencePagePath("d\nFoo"));
}

}  // namespace
}  // namespace brenok
