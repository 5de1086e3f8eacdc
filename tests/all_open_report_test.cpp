/*
 * Checks the all-open report as one page and as a frameset with separate index and source pages.
 * Each test analyses a short source, writes the report into a MemoryReportPlace and then looks at
 * the bytes of the pages and at which page was opened. The pages are numbered in the order they
 * are made, from "~ks1.htm", so the expected links and paths depend on that order. The cases cover
 * links and anchors, escaping, progress, and pages that fail.
 */
#include "report/all_open_report.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "support/analysis_helpers.h"
#include "support/memory_report_place.h"
#include "support/platform_fakes.h"

namespace brenok {
namespace {

using testing::AnalyseText;
using testing::MemoryReportPlace;
using testing::RecordingFeedback;

constexpr char kTemplated[] =
    "#include <vector>\n"
    "std::vector<int> values(int n) {\n"
    "  return {};\n"
    "}\n"
    "bool operator<(const A& a, const A& b) {\n"
    "  return a.x < b.x;\n"
    "}\n"
    "int main() {\n"
    "}\n"
    "void main() {\n"
    "}\n";

// Returns the first group of each match as a set, so order and repeats are lost; sorted and
// unsorted reports can be compared with the same expected names.
std::set<std::string> Captures(const std::string& text, const std::regex& pattern) {
  std::set<std::string> found;
  for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it) {
    found.insert((*it)[1]);
  }
  return found;
}

TEST(AllOpenReport, IndexLinksReachTheirAnchorsWithTemplatedTypesKept) {
  auto code_page = CodePage::Open("UTF-8");
  for (bool frame : {false, true}) {
    for (bool sort : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "frame " << frame << " sort " << sort);
      Options options;
      options.Frame = frame;
      options.LSort = sort;
      const AnalysisResult result = AnalyseText(kTemplated, false, options, "/src/a.cpp");
      ASSERT_EQ(result.FunctionList.size(), 4u);
      MemoryReportPlace place;
      testing::RecordingFeedback feedback;  // fails the test on a skipped step
      ASSERT_TRUE(WriteAllOpenReport(result, "/src/a.cpp", options, place, *code_page, feedback));

      // With frames the frameset is page 0, the index page 1 and the source page 2; without them
      // one page holds everything. Names count from 1, hence "~ks3.htm" for page 2.
      const std::string& index_page = place.pages[frame ? 1 : 0]->bytes;
      const std::string& source_page = place.pages[frame ? 2 : 0]->bytes;
      const std::string source_file = frame ? "~ks3.htm" : "~ks1.htm";
      // The templated return type survives as text.
      EXPECT_NE(index_page.find("std::vector&lt;int&gt;  values</a>"), std::string::npos);
      // Every link names the source page and a fragment that is an anchor
      // there, and the two functions named main reach different anchors.
      const std::set<std::string> targets =
          Captures(index_page, std::regex("<a href='" + source_file + "#([^']*)'"));
      const std::set<std::string> anchors =
          Captures(source_page, std::regex("<a name='([^']*)'></a>"));
      // The numbers follow the source order even when the index is sorted: sorting by name puts
      // main first, yet values keeps its 1. They also keep the two functions named main apart.
      EXPECT_EQ(targets, (std::set<std::string>{"1values", "2operator&lt;", "3main", "4main"}));
      EXPECT_EQ(targets, anchors);
    }
  }
}

TEST(AllOpenReport, EscapesThePathAndTheFrameSources) {
  auto code_page = CodePage::Open("UTF-8");
  const std::string path = "/src/R&D <new>/a\"b'.c";
  AnalysisResult result = AnalyseText("int f() {\n}\n", false, {}, path);

  MemoryReportPlace single;
  testing::RecordingFeedback feedback;  // fails the test on a skipped step
  ASSERT_TRUE(WriteAllOpenReport(result, path, {}, single, *code_page, feedback));
  // In running text the apostrophe stays as it is, while the quoted frame sources below have it as
  // "&#39;".
  EXPECT_NE(single.pages[0]->bytes.find("\r\n/src/R&amp;D &lt;new&gt;/a&quot;b'.c<br><br><br>\r\n"),
            std::string::npos);

  // A place whose page paths need escaping in the quoted frame sources.
  class QuotingPlace : public MemoryReportPlace {
    // Only the path is changed; the sink is still the base class's, so the bytes arrive in `pages`
    // as usual.
    Page CreatePage(std::string_view extension, PageRole role) override {
      Page page = MemoryReportPlace::CreatePage(extension, role);
      page.path.insert(0, "/a \"&'");
      return page;
    }
  } set;
  Options options;
  options.Frame = true;
  ASSERT_TRUE(WriteAllOpenReport(result, path, options, set, *code_page, feedback));
  // The whole page is compared, so any change to its text or order shows here. The title has only
  // the file name of the source path.
  EXPECT_EQ(set.pages[0]->bytes,
            "<HTML>\r\n"
            "<meta charset=\"UTF-8\">\r\n"
            "<title>a&quot;b'.c</title>\r\n"
            "<FRAMESET COLS=\"200,*\" FRAMEBORDER=yes BORDER=1 FRAMESPACING=1>\r\n"
            "<FRAME SRC=\"/a &quot;&amp;&#39;/reports/~ks2.htm\" NAME=\"menu\" MERGINHIGHT=0 "
            "MERGINWIDTH=0>\r\n"
            "<FRAME SRC=\"/a &quot;&amp;&#39;/reports/~ks3.htm\" NAME=\"main\">\r\n"
            "</FRAMESET><HTML>\r\n");
  EXPECT_EQ(set.opened.size(), 1u);
  EXPECT_EQ(set.opened[0].path, "/a \"&'/reports/~ks1.htm");
  // The framed report asks for the configured browser; the one-page report in the next test does
  // not.
  EXPECT_TRUE(set.opened[0].use_configured_browser);
}

TEST(AllOpenReport, DrawsBlueProgressPerLineAndOpensTheMainPage) {
  auto code_page = CodePage::Open("UTF-8");
  const AnalysisResult result = AnalyseText("a\nb\nc\nd\n", false);
  MemoryReportPlace place;
  RecordingFeedback feedback;
  ASSERT_TRUE(WriteAllOpenReport(result, "/src/sample.c", {}, place, *code_page, feedback));
  ASSERT_EQ(feedback.bands.size(), 5u);  // lines 0 .. 3 and the empty entry 4
  for (size_t i = 0; i < feedback.bands.size(); ++i) {
    EXPECT_EQ(feedback.bands[i].colour, kBandBlue);
    // The divisor is the number of lines, so the bands go 0, 0.25, 0.5, 0.75, and the empty entry
    // brings the last to 1.
    EXPECT_DOUBLE_EQ(feedback.bands[i].fraction, i / 4.0);
  }
  // Two runs at the start of the report and one for each of the 5 entries.
  EXPECT_EQ(feedback.event_runs, 2 + 5);
  ASSERT_EQ(place.opened.size(), 1u);
  EXPECT_EQ(place.opened[0].path, "/reports/~ks1.htm");
  EXPECT_FALSE(place.opened[0].use_configured_browser);

  // An empty source draws no band.
  RecordingFeedback empty_feedback;
  MemoryReportPlace empty_place;
  WriteAllOpenReport(AnalyseText("", false), "/src/e.c", {}, empty_place, *code_page,
                     empty_feedback);
  EXPECT_TRUE(empty_feedback.bands.empty());
}

TEST(AllOpenReport, AMissingOrFailingPageLeavesTheOthersWritten) {
  auto code_page = CodePage::Open("UTF-8");
  const AnalysisResult result = AnalyseText("int f() {\n}\n", false);
  Options options;
  options.Frame = true;
  testing::RecordingFeedback feedback;  // fails the test on a skipped step

  MemoryReportPlace no_index;
  // The second page made is the index. As `feedback` fails the test on a skipped step, the missing
  // page has to come back as a result, not as an exception caught on the way.
  no_index.fail_creation = 2;
  EXPECT_FALSE(WriteAllOpenReport(result, "/src/s.c", options, no_index, *code_page, feedback));
  ASSERT_EQ(no_index.pages.size(), 2u);  // frameset and source page
  // The missing page has an empty path, which leaves its frame without a source; the frameset is
  // written all the same.
  EXPECT_NE(no_index.pages[0]->bytes.find("<FRAME SRC=\"\" NAME=\"menu\""), std::string::npos);
  EXPECT_NE(no_index.pages[1]->bytes.find("【ソース】"), std::string::npos);
  EXPECT_TRUE(no_index.opened.empty());  // a report that is not whole is not opened

  MemoryReportPlace failing_source;
  failing_source.fail_writes = 3;
  EXPECT_FALSE(
      WriteAllOpenReport(result, "/src/s.c", options, failing_source, *code_page, feedback));
  // The index is whole and links to the source page by name, although writing that page failed.
  EXPECT_NE(failing_source.pages[1]->bytes.find("~ks3.htm#1f"), std::string::npos);
  // Every page must be closed, the failed one included.
  for (const auto& page : failing_source.pages) EXPECT_TRUE(page->closed);
  EXPECT_TRUE(failing_source.opened.empty());

  MemoryReportPlace nothing;
  // Without frames the first page is the only one, so nothing is left to open.
  nothing.fail_creation = 1;
  EXPECT_FALSE(WriteAllOpenReport(result, "/src/s.c", {}, nothing, *code_page, feedback));
  EXPECT_TRUE(nothing.opened.empty());
}

}  // namespace
}  // namespace brenok
