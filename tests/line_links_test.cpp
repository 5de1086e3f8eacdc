#include "report/line_links.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/line_format.h"
#include "foldview/collapsible_report.h"
#include "platform/code_page.h"
#include "report/all_open_report.h"
#include "support/analysis_helpers.h"
#include "support/memory_report_place.h"
#include "support/platform_fakes.h"

namespace brenok {
namespace {

std::string A(std::string_view href, std::string_view title, std::string_view name) {
  return "<a href=\"" + std::string(href) + "\" title=\"" + std::string(title) +
         "\" style=\"color:inherit\">" + std::string(name) + "</a>";
}

// The HTML of a source line as the analysis makes it: number, depth, a
// tree prefix with text of its own, comments coloured.
std::string ReportLine(std::string_view text, size_t markup = 0) {
  ReportLineParts parts;
  parts.number = 12;
  parts.shown_depth = 1;
  parts.prefix = "<font color=RED>|</font>foo";
  parts.text = text;
  parts.text_markup = markup;
  std::string out;
  FormatReportLine(parts, false, true, out);
  return out;
}

std::string Linked(std::string_view html, size_t text_size, const std::vector<LineLink>& links) {
  std::string out;
  AppendLinkedLine(html, text_size, links, out);
  return out;
}

TEST(AppendLinkedLine, DrawsExactlyTheNamesOfTheSourceText) {
  const std::string head =
      "<font color=BLUE> 00012:</font><font color=GREEN>01</font><font color=RED>|</font>foo";
  const std::string f = A("h", "t", "f");
  const std::string g = A("h", "t", "g");
  struct Case {
    std::string text;
    std::vector<LineLink> links;
    std::string drawn;  // the line after its number, depth and prefix
  } cases[] = {
      // The prefix's "foo" is not the source's foo.
      {"foo(a);", {{0, "foo", "h", "t"}}, A("h", "t", "foo") + "(a);"},
      // After escaped characters: "a<b" counts three source bytes.
      {"a<b && f(x)", {{7, "f", "h", "t"}}, "a&lt;b &amp;&amp; " + f + "(x)"},
      // Inside and before a comment: the comment's colour stays around.
      {"g(); // g",
       {{0, "g", "h", "t"}, {8, "g", "h", "t"}},
       g + "(); <font color=GREEN>// " + g + "</font>"},
      // A column that does not show the name is left out.
      {"int x;", {{0, "x", "h", "t"}}, "int x;"},
      // Underscores, '$' and letters outside ASCII are name bytes like others.
      {"Outer$Inner \xCE\xA9mega cpu_pm_notify",
       {{0, "Outer$Inner", "h", "t"},
        {12, "\xCE\xA9mega", "h", "t"},
        {19, "cpu_pm_notify", "h", "t"}},
       A("h", "t", "Outer$Inner") + " " + A("h", "t", "\xCE\xA9mega") + " " +
           A("h", "t", "cpu_pm_notify")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Linked(ReportLine(c.text), c.text.size(), c.links), head + c.drawn) << c.text;
  }
}

TEST(AppendLinkedLine, NeverEntersOrSplitsTheProgramsMarkup) {
  // Re-indentation: the dashes in their tag stand for the blanks.
  const std::string indented = "<font color=RED>--</font>f();";
  EXPECT_EQ(Linked(indented, 6, {{2, "f", "h", "t"}}),
            "<font color=RED>--</font>" + A("h", "t", "f") + "();");
  // A name cut by a tag, an anchor at the end, a name past the end.
  const std::string cut = "ab<font color=GREEN>cd</font><a name='1f'></a>";
  EXPECT_EQ(Linked(cut, 4, {{0, "abcd", "h", "t"}}), cut);
  EXPECT_EQ(Linked(cut, 4, {{2, "cd", "h", "t"}}),
            "ab<font color=GREEN>" + A("h", "t", "cd") + "</font><a name='1f'></a>");
  EXPECT_EQ(Linked(cut, 4, {{3, "de", "h", "t"}}), cut);
  // More source text than the line shows: nothing is drawn.
  EXPECT_EQ(Linked("f()", 9, {{0, "f", "h", "t"}}), "f()");
  // Out of order and overlapping links are left out, the others drawn.
  EXPECT_EQ(Linked("f g", 3, {{2, "g", "h", "t"}, {0, "f", "h", "t"}}), "f " + A("h", "t", "g"));
}

TEST(AppendLinkedLine, EscapesHrefAndTitleForTheQuotedAttribute) {
  EXPECT_EQ(Linked("f", 1, {{0, "f", "a&b\"c'<d>.html#L1", "int f(char *s = \"'<>&\")"}}),
            A("a&amp;b&quot;c&#39;&lt;d&gt;.html#L1",
              "int f(char *s = &quot;&#39;&lt;&gt;&amp;&quot;)", "f"));
}

TEST(AppendLinkedLine, StaysLinearOnHostileLines) {
  // 100,000 identifiers on one line, each linked, and a 10,000-byte name.
  std::string text;
  std::vector<LineLink> links;
  for (int i = 0; i < 100000; ++i) {
    links.push_back({text.size(), "", "h", "t"});
    text += "n" + std::to_string(i) + " ";
  }
  for (size_t i = 0; i < links.size(); ++i) {
    links[i].name = std::string_view(text).substr(links[i].column, std::to_string(i).size() + 1);
  }
  const std::string long_name(10000, 'x');
  const size_t long_column = text.size();
  text += long_name;
  links.push_back({long_column, long_name, "h", "t"});
  const std::string html = ReportLine(text);
  const std::string out = Linked(html, text.size(), links);
  EXPECT_EQ(out.size(), html.size() + links.size() * A("h", "t", "").size());
  EXPECT_TRUE(out.ends_with(A("h", "t", long_name)));
}

// Links the call of g on the second line of kLinkedSource.
class CallOfG final : public LineLinkSource {
 public:
  bool Draw(size_t index, std::string_view html, std::string& out) const override {
    if (index != 1) return false;
    const LineLink link{9, "g", "other.htm#L7", "int g(void)"};
    AppendLinkedLine(html, std::string_view("  return g();").size(), {&link, 1}, out);
    return true;
  }
};

TEST(LineLinkSource, EitherWriterDrawsTheLinksItIsHanded) {
  const std::string source = "int f(void) {\n  return g();\n}\n";
  using Writer = bool (*)(const AnalysisResult&, const std::string&, const Options&, ReportPlace&,
                          CodePage&, Feedback&, const LineLinkSource*);
  for (const Writer write : {Writer{WriteCollapsibleReport}, Writer{WriteAllOpenReport}}) {
    for (const bool comment : {false, true}) {
      Options options;
      options.Out = OutputTarget::WWWX;
      options.Comment = comment;
      const AnalysisResult result = testing::AnalyseText(source, false, options, "/src/f.c");
      auto code_page = CodePage::Open("UTF-8");
      testing::RecordingFeedback feedback;
      testing::MemoryReportPlace plain_place;
      testing::MemoryReportPlace linked_place;
      const CallOfG links;
      ASSERT_TRUE(write(result, "/src/f.c", options, plain_place, *code_page, feedback, nullptr));
      ASSERT_TRUE(write(result, "/src/f.c", options, linked_place, *code_page, feedback, &links));
      // The page is the same but for the link around g.
      std::string expected = plain_place.pages[0]->bytes;
      const size_t at = expected.find("return g()");
      ASSERT_NE(at, std::string::npos);
      expected.replace(at + 7, 1, A("other.htm#L7", "int g(void)", "g"));
      EXPECT_EQ(linked_place.pages[0]->bytes, expected);
    }
  }
}

TEST(LinkTitles, SayWhereTheLinkLeads) {
  EXPECT_EQ(DefinitionTitle("void acct_collect(long exitcode, int group_dead)", "acct.c", 587),
            "void acct_collect(long exitcode, int group_dead) \xE2\x80\x94 acct.c:587");
  EXPECT_EQ(DefinitionsTitle(3), "3 definitions");
  EXPECT_EQ(UsesTitle(1), "1 use");
  EXPECT_EQ(UsesTitle(12), "12 uses");
}

}  // namespace
}  // namespace brenok
