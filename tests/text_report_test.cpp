/*
 * Checks the plain text report in its two forms, the page written by WriteTextReport and the
 * string returned by ClipboardReportText. Each test analyses a tiny source and passes the result
 * on. MemoryReportPlace keeps the pages and the requests to open them, and can be told to fail, so
 * the tests see the bytes, the closing and whether a report was opened.
 */
#include "report/text_report.h"

#include <gtest/gtest.h>

#include <string>

#include "support/analysis_helpers.h"
#include "support/memory_report_place.h"
#include "support/platform_fakes.h"

namespace brenok {
namespace {

using testing::AnalyseText;
using testing::MemoryReportPlace;
using testing::RecordingFeedback;

TEST(TextReport, WritesTheCodePageAndKeepsThePathUnescaped) {
  auto cp932 = CodePage::Open("CP932");
  ASSERT_NE(cp932, nullptr);
  const AnalysisResult result = AnalyseText("int f() {\n}\n", true);
  MemoryReportPlace place;
  testing::RecordingFeedback feedback;  // fails the test on a skipped step
  ASSERT_TRUE(WriteTextReport(result, "/src/R&D <1>.c", {}, place, *cp932, feedback));
  // The heading takes 14 bytes, the path 14 and the two line ends 2 each, which makes 32.
  const std::string& bytes = place.pages[0]->bytes;
  // "【ファイル名】" in Shift_JIS, then the path as it is.
  EXPECT_EQ(bytes.substr(0, 32),
            "\x81\x79\x83\x74\x83\x40\x83\x43\x83\x8B\x96\xBC\x81\x7A\r\n/src/R&D <1>.c\r\n");
  // The source's "\n" is written as "\r\n", and a blank line ends the report.
  EXPECT_EQ(bytes.substr(bytes.size() - 5), "}\r\n\r\n");
  EXPECT_EQ(place.pages[0]->role, PageRole::kReport);
  ASSERT_EQ(place.opened.size(), 1u);
  EXPECT_EQ(place.opened[0].path, "/reports/~ks1.txt");
  EXPECT_FALSE(place.opened[0].use_configured_browser);

  const std::string start = "【ファイル名】/src/R&D <1>.c\r\n\r\n\r\n【関数一覧】\r\n";
  EXPECT_EQ(ClipboardReportText(result, "/src/R&D <1>.c", {}, feedback).substr(0, start.size()),
            start);
}

TEST(TextReport, DrawsProgressAndReportsAFailedPage) {
  auto code_page = CodePage::Open("UTF-8");
  const AnalysisResult result = AnalyseText("a\nb\n", true);
  RecordingFeedback feedback;
  const std::string text = ClipboardReportText(result, "x.c", {}, feedback);
  ASSERT_EQ(feedback.bands.size(), 3u);
  EXPECT_EQ(feedback.bands[2].colour, kBandBlue);
  // The source has two lines, so the middle one of the three bands stands at one half.
  EXPECT_DOUBLE_EQ(feedback.bands[1].fraction, 0.5);
  EXPECT_EQ(text.substr(text.size() - 5), "b\r\n\r\n");

  MemoryReportPlace no_page;
  no_page.fail_creation = 1;
  NullFeedback quiet;
  EXPECT_FALSE(WriteTextReport(result, "x.c", {}, no_page, *code_page, quiet));
  EXPECT_TRUE(no_page.opened.empty());  // a report that is not whole is not opened

  MemoryReportPlace failing;
  // Here the page exists but writing to it fails: it must still be closed, yet not opened.
  failing.fail_writes = 1;
  EXPECT_FALSE(WriteTextReport(result, "x.c", {}, failing, *code_page, quiet));
  EXPECT_TRUE(failing.pages[0]->closed);
  EXPECT_TRUE(failing.opened.empty());
}

}  // namespace
}  // namespace brenok
