/*
 * Pins down the markup of definition and use lists and the naming of the pages and anchors that
 * hold them. The writers' output is rendered to a string by PageText and compared with literal
 * HTML, so a change of spacing, order or escaping fails here. Paths and ids are checked through
 * their length, their character set and how they compare for equal and differing keys, not against
 * fixed values. The tests share no state and can run in any order.
 */
#include "report/cross_reference_lists.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "support/page_text.h"

namespace brenok {
namespace {

using testing::PageText;

// A section's lines inside its <pre>.
std::string Body(const std::string& section) {
  // The 6 is the length of the opening tag plus its newline, so the slice starts at the list's
  // first line. The section must hold both the opening and the closing marker.
  const size_t begin = section.find("<pre>\n") + 6;
  return section.substr(begin, section.find("</pre></section>") - begin);
}

TEST(CrossReferenceLists, DefinitionsLinkEachOneEscaped) {
  // The second row carries the characters that need escaping. Its href already contains an escaped
  // ampersand and is escaped once more, so the writer expects raw addresses. An apostrophe becomes
  // an entity inside the href but stays as it is in the text, while a double quote is escaped in
  // the text too.
  const std::vector<CrossReferenceRow> rows = {
      {"kernel/locking/mutex.c", 281, "void __sched mutex_lock(struct mutex *lock)",
       "../kernel/locking/mutex.c.htm#L281"},
      {"a&b/<x>.h", 9, "#define mutex_lock(l) f(l, \"'\")", "../a&amp;b/x's.htm#L9"},
  };
  const std::string page = PageText([&](PageWriter& p) {
    WriteDefinitionListSection("0123456789abcdef", "mutex_lock", rows, p);
  });
  EXPECT_TRUE(page.starts_with("<section id=\"0123456789abcdef\"><pre>\n")) << page;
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
  // The tab and blank in front must go before the text is cut: f( takes two places of the limit
  // and x fills the rest, so the two-byte letter at the end is never reached.
  const std::string long_line = "\t f(" + std::string(300, 'x') + "\xCE\xA9";
  const std::vector<CrossReferenceRow> uses = {
      {"exit.c", 12, "  acct_collect(code); acct_collect(0);", "../exit.c.htm#L12"},
      {"exit.c", 12, "  acct_collect(code); acct_collect(0);", "../exit.c.htm#L12"},
      {"exit.c", 40, "if (a < b) acct_collect(1);", "../exit.c.htm#L40"},
      {"fork.c", 1234567, long_line, "../fork.c.htm#L1234567"},
  };
  const std::string page = PageText(
      [&](PageWriter& p) { WriteUseListSection("fedcba9876543210", definition, uses, p); });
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

// Pages and anchors keep their names from run to run, and names that
// differ only in case never meet where the file system folds case.
TEST(CrossReferenceLists, PagesAndAnchorsStayApartWhereCaseFolds) {
  const std::string upper = CrossReferencePagePath("d\nFoo");
  const std::string lower = CrossReferencePagePath("d\nfoo");
  // The sample path only supplies the expected length; its digits are not compared.
  EXPECT_EQ(upper.size(), std::string("xref/01/23456789abcdef.html").size());
  EXPECT_TRUE(upper.starts_with("xref/") && upper.ends_with(".html"));
  EXPECT_NE(upper, lower);
  EXPECT_EQ(upper, CrossReferencePagePath("d\nFoo"));
  const std::string upper_id = CrossReferenceSectionId("d\nFoo");
  EXPECT_EQ(upper_id.size(), 16u);
  EXPECT_NE(upper_id, CrossReferenceSectionId("d\nfoo"));
  EXPECT_EQ(upper_id, CrossReferenceSectionId("d\nFoo"));
  const std::string bucket = CrossReferenceBucketPath("b", "d\nFoo");
  EXPECT_EQ(bucket.size(), upper.size());
  EXPECT_EQ(bucket, CrossReferenceBucketPath("b", "d\nFoo"));
  for (const char c : upper + lower + upper_id + bucket) {
    // Without capital letters, folding case cannot change a name, so names that differ here also
    // differ on such a disk.
    EXPECT_FALSE(c >= 'A' && c <= 'Z') << upper << lower << upper_id << bucket;
  }
  // Keys share the buckets: many lists, far fewer pages.
  std::set<std::string> buckets;
  for (int i = 0; i < 20000; ++i)
    buckets.insert(CrossReferenceBucketPath("b", "d\n" + std::to_string(i)));
  // Equality checks both directions: no key falls outside the fixed number of buckets, and 20,000
  // keys leave no bucket unused.
  EXPECT_EQ(buckets.size(), kCrossReferenceBuckets);
  // Each set has buckets of its own.
  EXPECT_NE(CrossReferenceBucketPath("u", "d\nFoo"), bucket);
}

// A page of lists shows the section its address names alone, by its
// style: none when there is no address.
TEST(CrossReferenceLists, PageShowsTheAddressedSectionAlone) {
  const std::string page = PageText([&](PageWriter& p) {
    WriteListPageStart("a<b>.c", p);
    WriteListPageEnd(p);
  });
  EXPECT_NE(page.find("<title>a&lt;b&gt;.c</title>"), std::string::npos) << page;
  // The rule takes effect only while some section is the target; with no address it matches
  // nothing and hides nothing.
  EXPECT_NE(page.find("body:has(section:target) section:not(:target) {display:none;}"),
            std::string::npos)
      << page;
  EXPECT_EQ(page.find("<script"), std::string::npos);
  EXPECT_TRUE(page.ends_with("<body>\n</body>\n</html>\n")) << page;
}

}  // namespace
}  // namespace brenok
