/*
 * Runs the collapsible HTML report writer on analysed sources and compares the pages it leaves in
 * memory with golden files or expected fragments. Tests take options from HtmlOptions, analyse a
 * fixture or a short text, and pass the result to Write, which fills a MemoryReportPlace and a
 * RecordingFeedback. The checks then read the created pages, the paths opened at the end and the
 * progress bands. A framed report makes three pages and a plain one makes one, but the source
 * blocks are on the last page either way, so tests reach them through pages.back().
 */
#include "foldview/collapsible_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "support/analysis_helpers.h"
#include "support/golden_file.h"
#include "support/memory_report_place.h"
#include "support/platform_fakes.h"

namespace brenok {
namespace {

using testing::AnalyseText;
using testing::ExpectGolden;
using testing::MemoryReportPlace;
using testing::RecordingFeedback;

std::string DataPath(const std::string& name) { return "foldview/" + name; }

// Pages in memory whose paths start with `folder`.
class FolderPlace final : public MemoryReportPlace {
 public:
  explicit FolderPlace(std::string folder) : folder_(std::move(folder)) {}
  Page CreatePage(std::string_view extension, PageRole role) override {
    Page page = MemoryReportPlace::CreatePage(extension, role);
    // Only a page that was really created gets the prefix. With the folder /tmp/a&b'c, the base's
    // /reports/~ks2.htm becomes /tmp/a&b'c/reports/~ks2.htm, which puts characters that need
    // escaping into the path.
    if (page.sink) page.path.insert(0, folder_);
    return page;
  }

 private:
  std::string folder_;
};

std::vector<PageRole> RolesOf(const MemoryReportPlace& place) {
  std::vector<PageRole> roles;
  for (const auto& page : place.pages) roles.push_back(page->role);
  return roles;
}

// Flattens each opening to "path,flag", where the flag is 1 if the configured browser was asked
// for and 0 if not, so one string comparison covers both.
std::vector<std::string> OpenedOf(const MemoryReportPlace& place) {
  std::vector<std::string> opened;
  for (const auto& o : place.opened) {
    opened.push_back(o.path + "," + std::to_string(o.use_configured_browser));
  }
  return opened;
}

bool Write(const AnalysisResult& result, const std::string& source_path, const Options& options,
           MemoryReportPlace& place, RecordingFeedback& feedback) {
  auto code_page = CodePage::Open("UTF-8");
  return WriteCollapsibleReport(result, source_path, options, place, *code_page, feedback);
}

Options HtmlOptions(bool frame, bool sort, bool comment) {
  Options options;
  options.Out = OutputTarget::WWWX;
  options.Frame = frame;
  options.LSort = sort;
  options.Comment = comment;
  return options;
}

AnalysisResult AnalyseFixture(const std::string& name, const Options& options) {
  // The analysis gets the invented path /src/ plus the name, not the place the fixture was read
  // from, so the expected pages need not know where the test data lies.
  return AnalyseText(testing::ReadTestData(DataPath(name)), false, options, "/src/" + name);
}

// Golden pages: the program's output from the fixtures, byte for byte.
TEST(CollapsibleReport, SinglePageMatchesGolden) {
  struct Case {
    std::string fixture;
    bool comment;
    std::string golden;
  };
  for (const Case& c : {Case{"nested.c", true, "nested_single.golden"},
                        Case{"Nested.java", false, "java_single.golden"}}) {
    const Options options = HtmlOptions(false, false, c.comment);
    MemoryReportPlace place;
    RecordingFeedback feedback;
    EXPECT_TRUE(
        Write(AnalyseFixture(c.fixture, options), "/src/" + c.fixture, options, place, feedback));
    // This has to be an ASSERT, because the lines below index pages[0].
    ASSERT_EQ(place.pages.size(), 1u);
    ExpectGolden(DataPath(c.golden), place.pages[0]->bytes);
    EXPECT_TRUE(place.pages[0]->closed);
    EXPECT_EQ(OpenedOf(place), std::vector<std::string>{"/reports/~ks1.htm,0"});
  }
}

TEST(CollapsibleReport, PageSetMatchesGolden) {
  const Options options = HtmlOptions(true, true, false);
  MemoryReportPlace place;
  RecordingFeedback feedback;
  EXPECT_TRUE(
      Write(AnalyseFixture("nested.c", options), "/src/nested.c", options, place, feedback));
  // Pages are numbered as they are created, so this order also settles their names: ~ks1.htm is
  // the frameset, ~ks2.htm the index and ~ks3.htm the source.
  EXPECT_EQ(RolesOf(place),
            (std::vector<PageRole>{PageRole::kFrameset, PageRole::kIndex, PageRole::kSource}));
  ASSERT_EQ(place.pages.size(), 3u);
  ExpectGolden(DataPath("nested_set_frameset.golden"), place.pages[0]->bytes);
  ExpectGolden(DataPath("nested_set_index.golden"), place.pages[1]->bytes);
  ExpectGolden(DataPath("nested_set_source.golden"), place.pages[2]->bytes);
  // Only the frameset is opened, as it pulls in the other two, and its flag is 1 where the single
  // page has 0.
  EXPECT_EQ(OpenedOf(place), std::vector<std::string>{"/reports/~ks1.htm,1"});
}

// The source blocks follow one another on one physical line, which the end
// of the page continues.
TEST(CollapsibleReport, EmptySourceIsOneEmptyBlockWithoutProgress) {
  for (bool frame : {false, true}) {
    const Options options = HtmlOptions(frame, false, false);
    MemoryReportPlace place;
    RecordingFeedback feedback;
    Write(AnalyseText("", false, options), "/src/empty.c", options, place, feedback);
    const std::string& page = place.pages.back()->bytes;
    // The framed source page puts <br> after its last block, while the single page goes straight
    // on to </pre>. As the heading stands directly before the empty DIV and the ending directly
    // after it, there can be no second block.
    const std::string tail = frame ? "【ソース】\r\n<DIV></DIV><br>\r\n"
                                   : "【ソース】\r\n<DIV></DIV></pre></body>\r\n</html>\r\n";
    EXPECT_NE(page.find(tail), std::string::npos) << frame;
    EXPECT_TRUE(feedback.bands.empty());
    // Only the single page carries the function list next to the source. Without functions the
    // list is a lone <br>.
    if (!frame) {
      EXPECT_NE(page.find("【関数一覧】\r\n<br>\r\n"), std::string::npos);
    }
  }
}

TEST(CollapsibleReport, DrawsBlueProgressPerLine) {
  const Options options = HtmlOptions(false, false, false);
  MemoryReportPlace place;
  RecordingFeedback feedback;
  Write(AnalyseText("a;\nb;\n", false, options), "/src/two.c", options, place, feedback);
  // Two lines give three bands, at 0/2, 1/2 and 2/2, so the bar starts empty and ends full.
  ASSERT_EQ(feedback.bands.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(feedback.bands[i].colour, kBandBlue);
    EXPECT_DOUBLE_EQ(feedback.bands[i].fraction, i / 2.0);
  }
  EXPECT_GE(feedback.event_runs, 5);  // twice at the start, once per block
}

// Outside text is escaped; a link's target is escaped for its quoted
// attribute exactly as the analysis escapes the anchor's name.
TEST(CollapsibleReport, EscapesOutsideTextAndLinksReachTheirAnchors) {
  for (bool frame : {false, true}) {
    const Options options = HtmlOptions(frame, false, false);
    FolderPlace place("/tmp/a&b'c");
    RecordingFeedback feedback;
    Write(AnalyseFixture("operators.cpp", options), "/src/x&y<z>.cpp", options, place, feedback);
    const std::string& source = place.pages.back()->bytes;
    // Without frames one page plays both parts, so index and source are the same page and the
    // links point into ~ks1.htm itself.
    const std::string& index = place.pages[frame ? 1 : 0]->bytes;
    const std::string tail = frame ? "' target='main'>" : "' >";
    const std::string file = frame ? "~ks3.htm" : "~ks1.htm";

    EXPECT_NE(index.find("/src/x&amp;y&lt;z&gt;.cpp<br><br>"), std::string::npos);
    // Types are padded by their length before escaping: bool (4 characters) gets 14 blanks and
    // std::vector<int> (16) gets 2, so both names start at column 18 although the escaped text is
    // longer.
    EXPECT_NE(index.find("<a href='" + file + "#1operator&lt;" + tail +
                         "bool              operator&lt;</a>\r\n"),
              std::string::npos);
    EXPECT_NE(index.find("<a href='" + file + "#2values" + tail +
                         "std::vector&lt;int&gt;  values</a>\r\n"),
              std::string::npos);
    EXPECT_NE(source.find("<a name='1operator&lt;'></a>"), std::string::npos);
    EXPECT_NE(source.find("<a name='2values'></a>"), std::string::npos);
    if (frame) {
      const std::string& frameset = place.pages[0]->bytes;
      // The frameset names its pages by full path, unlike the index links, which hold just the
      // file name. In the quoted attribute the apostrophe becomes &#39; as well.
      EXPECT_NE(frameset.find("<FRAME SRC=\"/tmp/a&amp;b&#39;c/reports/~ks2.htm\" NAME=\"menu\""),
                std::string::npos);
      EXPECT_NE(frameset.find("<FRAME SRC=\"/tmp/a&amp;b&#39;c/reports/~ks3.htm\" NAME=\"main\">"),
                std::string::npos);
    }
  }
}

TEST(CollapsibleReport, MissingOrFailingPagesFailTheReportButNotTheOthers) {
  const Options options = HtmlOptions(true, false, false);
  const AnalysisResult result = AnalyseFixture("nested.c", options);
  {
    MemoryReportPlace place;
    place.fail_creation = 2;  // the index page
    RecordingFeedback feedback;
    EXPECT_FALSE(Write(result, "/src/nested.c", options, place, feedback));
    // A page that could not be created leaves no entry, so the source moves from index 2 to index
    // 1. The frameset keeps its menu frame, with an empty SRC.
    ASSERT_EQ(place.pages.size(), 2u);  // frameset and source
    EXPECT_NE(place.pages[0]->bytes.find("<FRAME SRC=\"\" NAME=\"menu\""), std::string::npos);
    EXPECT_NE(place.pages[1]->bytes.find("</pre></body>\r\n</html>\r\n"), std::string::npos);
    EXPECT_TRUE(place.pages[1]->closed);
    EXPECT_TRUE(OpenedOf(place).empty());  // a report that is not whole is not opened
  }
  {
    MemoryReportPlace place;
    // Here the page is created and the writing fails, which must also make the result false and
    // keep the page from being opened.
    place.fail_writes = 1;
    RecordingFeedback feedback;
    EXPECT_FALSE(Write(result, "/src/nested.c", HtmlOptions(false, false, false), place, feedback));
    EXPECT_TRUE(place.opened.empty());
  }
}

// The size limit of the analysis counts what the page really writes around
// each line: the blocks of the source page are exactly the report lines and
// their counted costs, and no block passes the most any form writes.
TEST(CollapsibleLineCost, CountsTheBlockElementsThePageWrites) {
  std::string deep;
  // 25 braces open one inside the other, then each level gets a statement and its closing brace:
  // 75 lines that nest 25 deep and come all the way back.
  for (int i = 0; i < 25; ++i) deep += "{\n";
  for (int i = 0; i < 25; ++i) deep += "x;\n}\n";
  const Options options = HtmlOptions(true, false, true);
  for (const std::string& source : {testing::ReadTestData(DataPath("nested.c")), deep}) {
    const AnalysisResult result = AnalyseText(source, false, options);
    CollapsibleLineCost cost;
    size_t counted = 0;
    size_t widest = 0;
    // The bound is inclusive: the entry at index ReportLineCount is written to the page too, and
    // leaving it out would make the sum too small.
    for (size_t i = 0; i <= result.ReportLineCount; ++i) {
      const size_t around = cost.Around(result.ReportLines[i]);
      counted += result.ReportLines[i].size() + around;
      widest = std::max(widest, around);
    }
    MemoryReportPlace place;
    RecordingFeedback feedback;
    ASSERT_TRUE(Write(result, "/src/x.c", options, place, feedback));
    const std::string& page = place.pages.back()->bytes;
    const size_t start = page.find("【ソース】\r\n") + std::string("【ソース】\r\n").size();
    // The framed form is used because its first <br> after the heading marks the end of the
    // blocks. The bytes in between must equal the line sizes plus their costs exactly; an estimate
    // that is merely high enough fails.
    EXPECT_EQ(page.find("<br>\r\n", start) - start, counted);
    EXPECT_LE(widest, kReportBytesPerLine);
  }
}

}  // namespace
}  // namespace brenok
