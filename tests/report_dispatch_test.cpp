/*
 * Runs WriteReport for the text, web and clipboard targets, the web ones with and without frames,
 * on real fixture files analysed from disk. Pages go to an in-memory place and clipboard text to a
 * fake, so both can be inspected after the call. One test checks page roles and the success flag
 * with working and failing outputs; the other compares a streamed analysis with a held one.
 */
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
    // The trace number packs both fields: the frame flag is the last digit, so a framed case ends
    // in 1 and an unframed one in 0.
    SCOPED_TRACE(static_cast<int>(c.target) * 10 + c.frame);
    Options options;
    options.Out = c.target;
    options.Frame = c.frame;
    testing::RecordingFeedback feedback;
    AnalysisResult result;
    ASSERT_EQ(AnalyseSourceFile(*MakeSystemFileSystem(), BRENOK_TEST_DATA_DIR "/reports/nesting.c",
                                PlainFor(c.target), options, *code_page, feedback, result),
              AnalysisOutcome::kAnalysed);
    // One analysis serves both passes, so writing must leave the held result fit to be written
    // again. The place and clipboard are new in each pass, which keeps page counts and clipboard
    // sets from adding up.
    for (bool fails : {false, true}) {
      testing::MemoryReportPlace place;
      testing::FakeClipboard clipboard;
      place.fail_writes = fails ? 1 : 0;
      clipboard.reachable = !fails;
      const std::string path = "src/a.c";
      EXPECT_EQ(
          WriteReport(c.target, {result, path, options, place, clipboard, *code_page, feedback}),
          !fails);
      // The page count is expected to be the same when writes fail: a framed report still has its
      // three pages, and only the return value tells of the failure. Stopping here on a mismatch
      // also protects the indexing below.
      ASSERT_EQ(place.pages.size(), c.pages.size());
      for (size_t i = 0; i < c.pages.size(); ++i) EXPECT_EQ(place.pages[i]->role, c.pages[i]);
      if (c.pages.empty() && !fails) {
        EXPECT_THAT(clipboard.text,
                    StartsWith("【ファイル名】src/a.c\r\n\r\n\r\n【関数一覧】\r\n"));
      } else {
        // Reached for page targets in both passes and for the clipboard target when it is
        // unreachable; none of them may set the clipboard.
        EXPECT_EQ(clipboard.sets, 0);
      }
    }
  }
}

// Every form written from a result whose lines are made as they are
// written gives the pages, or the clipboard text, of the held result, byte
// for byte; each line is made once.
TEST(WriteReport, AStreamedReportIsTheHeldReport) {
  struct Case {
    OutputTarget target;
    bool frame;
  };
  const Case cases[] = {{OutputTarget::TEXT, false}, {OutputTarget::WWW, false},
                        {OutputTarget::WWWX, false}, {OutputTarget::WWW, true},
                        {OutputTarget::WWWX, true},  {OutputTarget::CLIP, false}};
  auto code_page = CodePage::Open("UTF-8");
  const std::string path = BRENOK_TEST_DATA_DIR "/reports/comments.c";
  for (const Case& c : cases) {
    for (AnalysisKind kind : {AnalysisKind::kClassic, AnalysisKind::kPrecise}) {
      SCOPED_TRACE(static_cast<int>(c.target) * 10 + c.frame);
      Options options;
      options.Out = c.target;
      options.Frame = c.frame;
      options.Comment = true;
      options.Analysis = kind;
      std::unique_ptr<FileSystem> files = MakeSystemFileSystem();
      testing::RecordingFeedback feedback;
      AnalysisResult held;
      ASSERT_EQ(
          AnalyseSourceFile(*files, path, PlainFor(c.target), options, *code_page, feedback, held),
          AnalysisOutcome::kAnalysed);
      // This object must outlive the writing below, since its result makes lines on demand.
      SourceAnalysis streamed;
      ASSERT_EQ(
          streamed.AnalyseFile(*files, path, PlainFor(c.target), options, *code_page, feedback),
          AnalysisOutcome::kAnalysed);
      testing::MemoryReportPlace held_place;
      testing::MemoryReportPlace streamed_place;
      testing::FakeClipboard held_clipboard;
      testing::FakeClipboard streamed_clipboard;
      ASSERT_TRUE(WriteReport(
          c.target, {held, path, options, held_place, held_clipboard, *code_page, feedback}));
      ASSERT_TRUE(WriteReport(c.target, {streamed.result(), path, options, streamed_place,
                                         streamed_clipboard, *code_page, feedback}));
      ASSERT_EQ(streamed_place.pages.size(), held_place.pages.size());
      for (size_t i = 0; i < held_place.pages.size(); ++i) {
        EXPECT_EQ(streamed_place.pages[i]->bytes, held_place.pages[i]->bytes) << i;
      }
      // For the clipboard target there are no pages, so the loop above checks nothing and this
      // comparison carries the case.
      EXPECT_EQ(streamed_clipboard.text, held_clipboard.text);
      // Must come after the write: an empty answer means the report drew the stream to its end,
      // while a leftover line would show up here.
      EXPECT_EQ(streamed.result().LineStream->NextLine(feedback), "");
    }
  }
}

}  // namespace
}  // namespace brenok
