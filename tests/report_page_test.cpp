#include "report/report_page.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/code_page.h"
#include "support/platform_fakes.h"

namespace brenok {
namespace {

TEST(PageWriter, EndsEveryLineAsThePageAsks) {
  const std::unique_ptr<CodePage> code_page = CodePage::Open("UTF-8");
  for (const auto& [line_end, expected] :
       {std::pair{kCrLf, "a\r\n\r\nb c\r\n"}, std::pair{std::string_view("\n"), "a\n\nb c\n"}}) {
    ReportPlace::Page page{"p", std::make_unique<StringSink>(), line_end};
    const StringSink& sink = static_cast<const StringSink&>(*page.sink);
    NullFeedback feedback;
    EXPECT_TRUE(WritePage(page, *code_page, feedback, [](PageWriter& out) {
      out.Line("a");
      out.Line("");
      out.Text("b ");
      out.Line("c");
    }));
    EXPECT_EQ(sink.text(), expected);
  }
}

// Well-formed UTF-8 goes to a UTF-8 page as it is; broken text, and text
// for another code page, is encoded. Text known to be well-formed is not
// checked again, but broken text among it still is, in whichever buffer it
// falls.
TEST(PageWriter, WritesEachBufferInTheCodePageOfThePage) {
  struct Piece {
    std::string text;
    bool well_formed = false;
  };
  const std::string bar = "\xE2\x94\x82";  // "│"
  std::vector<Piece> long_page;
  std::string long_expected;
  for (int i = 0; i < 50000; ++i) {
    long_page.push_back({bar, true});
    long_expected += bar;
    if (i == 30000) {  // in the second buffer of 64 KiB
      long_page.push_back({"\xFF"});
      long_expected += "?";
    }
  }
  const struct Case {
    const char* code_page;
    std::vector<Piece> pieces;
    std::string expected;
  } cases[] = {
      {"UTF-8", {{"a \xE2\x94\x82 \xF0\x9F\x98\x80"}}, "a \xE2\x94\x82 \xF0\x9F\x98\x80"},
      {"UTF-8", {{"a\xFF"}, {"b\xE3\x81"}}, "a?b?"},
      {"CP932", {{"\xE3\x81\x82x"}}, "\x82\xA0x"},
      {"UTF-8", {{"a " + bar, true}, {"x\xFF"}, {"b", true}}, "a " + bar + "x?b"},
      {"UTF-8", {{"\xE2\x94"}, {bar, true}}, "?" + bar},  // cut before a whole one
      {"UTF-8", {{bar, true}, {"y"}, {bar, true}}, bar + "y" + bar},
      {"CP932", {{"\xE3\x81\x82", true}, {"x"}}, "\x82\xA0x"},
      {"UTF-8", long_page, long_expected},
  };
  for (const Case& c : cases) {
    const std::unique_ptr<CodePage> code_page = CodePage::Open(c.code_page);
    ASSERT_NE(code_page, nullptr) << c.code_page;
    ReportPlace::Page page{"p", std::make_unique<StringSink>(), kCrLf};
    const StringSink& sink = static_cast<const StringSink&>(*page.sink);
    NullFeedback feedback;
    EXPECT_TRUE(WritePage(page, *code_page, feedback, [&](PageWriter& out) {
      for (const Piece& piece : c.pieces) {
        piece.well_formed ? out.WellFormedText(piece.text) : out.Text(piece.text);
      }
      out.WellFormedLine("");
    }));
    EXPECT_EQ(sink.text(), c.expected + "\r\n") << c.code_page << " " << c.expected.substr(0, 20);
  }
}

// A sink that keeps each write apart.
class WriteListSink final : public WritableFile {
 public:
  bool Write(std::string_view bytes) override {
    writes.emplace_back(bytes);
    return true;
  }
  bool Close() override { return true; }
  std::vector<std::string> writes;
};

// Pieces of every size, some longer than the whole buffer: the page holds
// them all in order, and is written a full buffer (64 KiB or more) at a time.
TEST(PageWriter, GathersPiecesOfAnySizeIntoFullBuffers) {
  const std::unique_ptr<CodePage> code_page = CodePage::Open("UTF-8");
  ReportPlace::Page page{"p", std::make_unique<WriteListSink>(), kCrLf};
  const WriteListSink& sink = static_cast<const WriteListSink&>(*page.sink);
  NullFeedback feedback;
  std::string expected;
  EXPECT_TRUE(WritePage(page, *code_page, feedback, [&](PageWriter& out) {
    for (size_t n = 0; expected.size() < 1'000'000; n = (n * 7 + 13) % 150'001) {
      const std::string piece(n, static_cast<char>('a' + n % 26));
      out.Text(piece);
      out.Text("\xE2\x94\x82");  // "│"
      expected += piece + "\xE2\x94\x82";
    }
  }));
  std::string written;
  for (size_t i = 0; i < sink.writes.size(); ++i) {
    if (i + 1 < sink.writes.size()) {
      EXPECT_GE(sink.writes[i].size(), size_t{1} << 16) << i;
    }
    written += sink.writes[i];
  }
  EXPECT_EQ(written, expected);
}

// A sink that runs out of memory at its first write.
class ExhaustedSink final : public WritableFile {
 public:
  bool Write(std::string_view) override { throw std::bad_alloc(); }
  bool Close() override {
    closed = true;
    return true;
  }
  bool closed = false;
};

// A page whose bytes cannot be written because memory ran out fails as one
// skipped step; the writer's clean-up while the step unwinds never ends the
// program.
TEST(PageWriter, RunningOutOfMemoryFailsThePageAndNothingMore) {
  const std::unique_ptr<CodePage> code_page = CodePage::Open("UTF-8");
  for (bool throw_in_step : {false, true}) {
    ReportPlace::Page page{"p", std::make_unique<ExhaustedSink>(), kCrLf};
    const ExhaustedSink& sink = static_cast<const ExhaustedSink&>(*page.sink);
    testing::RecordingFeedback feedback;
    feedback.skips_expected = true;
    EXPECT_FALSE(WritePage(page, *code_page, feedback, [&](PageWriter& out) {
      out.Line("a line that stays in the buffer");
      if (throw_in_step) throw std::bad_alloc();  // the step fails before Finish
    }));
    EXPECT_EQ(feedback.skipped, std::vector<std::string>{"write page"});
    EXPECT_TRUE(sink.closed);
  }
}

}  // namespace
}  // namespace brenok
