#include "foldview/report_dispatch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "analysis/analyser.h"
#include "support/memory_report_place.h"
#include "support/platform_fakes.h"

namespace brenok {
namespace {

using ::testing::StartsWith;

TEST(WriteReport, EachTargetHasItsOneWriterAndSaysWhetherItIsWhole) {
  struct Case {
    OutputTarget target;
    bool frame;
    std::vector<PageRole> pages;  // none: the clipboard
  };
  const Case cases[] = {
      {OutputTarget::TEXT, false, {PageRole::kReport}},
      {OutputTarget::WWW, false, {PageRole::kReport}},
      {OutputTarget::WWWX, false, {PageRole::kReport}},
      {OutputTarget::WWW, true, {PageRole::kFrameset, PageRole::kIndex, PageRole::kSource}},
      {OutputTarget::WWWX, true, {PageRole::kFrameset, PageRole::kIndex, PageRole::kSource}},
      {OutputTarget::CLIP, false, {}},
  };
  auto code_page = CodePage::Open("UTF-8");
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.target) * 10 + c.frame);
    Options options;
    options.Out = c.target;
    options.Frame = c.frame;
    testing::RecordingFeedback feedback;
    AnalysisResult result;
    ASSERT_EQ(AnalyseSourceFile(*MakeSystemFileSystem(), BRENOK_TEST_DATA_DIR "/reports/nesting.c",
                                PlainFor(c.target), options, *code_page, feedback, result),
              AnalysisOutcome::kAnalysed);
    for (bool fails : {false, true}) {
      testing::MemoryReportPlace place;
      testing::FakeClipboard clipboard;
      place.fail_writes = fails ? 1 : 0;
      clipboard.reachable = !fails;
      const std::string path = "src/a.c";
      EXPECT_EQ(
          WriteReport(c.target, {result, path, options, place, clipboard, *code_page, feedback}),
          !fails);
      ASSERT_EQ(place.pages.size(), c.pages.size());
      for (size_t i = 0; i < c.pages.size(); ++i) EXPECT_EQ(place.pages[i]->role, c.pages[i]);
      if (c.pages.empty() && !fails) {
        EXPECT_THAT(clipboard.text,
                    StartsWith("【ファイル名】src/a.c\r\n\r\n\r\n【関数一覧】\r\n"));
      } else {
        EXPECT_EQ(clipboard.sets, 0);
      }
    }
  }
}

}  // namespace
}  // namespace brenok
