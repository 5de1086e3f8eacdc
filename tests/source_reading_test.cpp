#include "analysis/source_reading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/analysis_helpers.h"
#include "support/platform_fakes.h"

namespace brenok {
namespace {

struct Read {
  std::vector<std::string> lines;
  int max_depth;
};

Read ReadBytes(const std::string& bytes, int tab = 2, const char* code_page = "UTF-8") {
  auto page = CodePage::Open(code_page);
  NullFeedback feedback;
  SourceText text;
  ReadSourceLines(bytes, tab, *page, feedback, text);
  Read read{{}, text.MaxDepth};
  for (size_t i = 0; i < text.lines.size(); ++i) read.lines.emplace_back(text.lines[i]);
  return read;
}

using Lines = std::vector<std::string>;

TEST(ReadSourceLines, SplitsAtLineFeedAndDropsCarriageReturns) {
  struct Case {
    std::string bytes;
    Lines lines;
  } cases[] = {
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},
      {"a\rb\r", {"ab"}},    // CR alone ends no line
      {"x\ny", {"x", "y"}},  // a last line without line end
      {"", {}},              // an empty file has no line
      {"\n", {""}},
      {"a\n\n\nb", {"a", "", "", "b"}},
      {std::string("ab\0cd\nef", 8), {"ab", "ef"}},  // a NUL byte cuts its line
  };
  for (const Case& c : cases) EXPECT_EQ(ReadBytes(c.bytes).lines, c.lines) << c.bytes;
}

TEST(ReadSourceLines, KeepsTheFirst1001BytesOfALine) {
  const std::string exact(1001, 'x');
  EXPECT_EQ(ReadBytes(exact + "\r\nnext").lines, (Lines{exact, "next"}));
  EXPECT_EQ(ReadBytes(std::string(1002, 'y') + "\nnext").lines,
            (Lines{std::string(1001, 'y'), "next"}));
  // A line of several megabytes is read past to its end.
  EXPECT_EQ(ReadBytes(std::string(5'000'000, 'z') + "\nnext").lines,
            (Lines{std::string(1001, 'z'), "next"}));
}

TEST(ReadSourceLines, LinesOfEveryLengthAreCutAlike) {
  // Lines of every length up to past the limit, some with a CR LF, an inner
  // CR or a NUL, one after another for 300 KB.
  std::string bytes;
  Lines expected;
  for (size_t n = 0; bytes.size() < 300'000; n = (n + 37) % 1300) {
    std::string line(n, static_cast<char>('a' + n % 26));
    if (n % 5 == 1) line += '\r';
    if (n % 7 == 2 && n > 3) line[n / 2] = '\0';
    if (n % 11 == 3 && n > 3) line[1] = '\r';
    line += '\n';
    bytes += line;
    // The first 1001 bytes, up to a NUL, without CR and LF.
    std::string kept = line.substr(0, std::min(line.find('\0'), size_t{1001}));
    std::erase_if(kept, [](char c) { return c == '\r' || c == '\n'; });
    expected.push_back(kept);
  }
  EXPECT_EQ(ReadBytes(bytes).lines, expected);
}

TEST(ReadSourceLines, ShiftJisCutByTheLimitDecodesAsReplacement) {
  // 1000 ASCII bytes, then "あ" (0x82 0xA0) whose second byte falls beyond
  // the buffer: the cut lead byte becomes U+FFFD.
  const std::string bytes = std::string(1000, 'a') + "\x82\xA0" + "\r\n" + "\x82\xA0\x82\xA2\n";
  Read read = ReadBytes(bytes, 2, "CP932");
  ASSERT_EQ(read.lines.size(), 2u);
  EXPECT_EQ(read.lines[0], std::string(1000, 'a') + "\xEF\xBF\xBD");
  EXPECT_EQ(read.lines[1], "\xE3\x81\x82\xE3\x81\x84");  // あい
}

TEST(ReadSourceLines, ExpandsEachTabLiterally) {
  EXPECT_EQ(ReadBytes("a\tb", 4).lines, (Lines{"a    b"}));
  EXPECT_EQ(ReadBytes("\t\tx", 1).lines, (Lines{"  x"}));
  EXPECT_EQ(ReadBytes("x\tyz\t\t\r\n\tq\r\tr", 2).lines, (Lines{"x  yz    ", "  q  r"}));
  EXPECT_EQ(ReadBytes("a\tb", 0).lines, (Lines{"ab"}));
  EXPECT_EQ(ReadBytes("a\tb", -3).lines, (Lines{"ab"}));
  // A hand-edited huge tab size is capped instead of exhausting memory.
  EXPECT_EQ(ReadBytes("\t", 1'000'000'000).lines[0].size(), size_t{kMaxTabWidth});
}

// A line that reads as its bytes are is a view of them; one that decoding,
// a tab, a CR or the length limit changes is a copy with its new text.
TEST(ReadSourceLines, LinesThatReadAsTheyAreStayViewsOfTheBytes) {
  struct Case {
    const char* code_page;
    std::string bytes;
    Lines lines;
    std::vector<bool> views;
  } cases[] = {
      {"UTF-8", "int a;\n\xE2\x94\x82 x\n", {"int a;", "\xE2\x94\x82 x"}, {true, true}},
      {"UTF-8", "a\tb\nc\r\nd\xFF\n", {"a  b", "c", "d\xEF\xBF\xBD"}, {false, false, false}},
      {"UTF-8",
       std::string(1000, 'x') + "\xE2\x94\x82\n",
       {std::string(1000, 'x') + "\xEF\xBF\xBD"},
       {false}},
      {"CP932", "ab\n\x96\x7B\n", {"ab", "\xE6\x9C\xAC"}, {true, false}},
  };
  for (const Case& c : cases) {
    auto page = CodePage::Open(c.code_page);
    if (page == nullptr) continue;  // a system without the code page
    NullFeedback feedback;
    SourceText text;
    ReadSourceLines(c.bytes, 2, *page, feedback, text);
    ASSERT_EQ(text.lines.size(), c.lines.size()) << c.bytes;
    const char* const begin = c.bytes.data();
    for (size_t i = 0; i < c.lines.size(); ++i) {
      const std::string_view line = text.lines[i];
      EXPECT_EQ(line, c.lines[i]) << c.bytes;
      const bool view = line.data() >= begin && line.data() < begin + c.bytes.size();
      EXPECT_EQ(view, c.views[i]) << c.bytes << " line " << i;
    }
  }
}

TEST(ReadSourceLines, FirstPassEstimatesTheDepth) {
  struct Case {
    std::string bytes;
    int max_depth;
  } cases[] = {
      {"f()\n{\n  if (x) {\n  }\n}\n", 2},
      {"{\n{\n{\n{\n{\n}\n}\n}\n}\n}\n", 5},
      {"{ {\n", 2},                    // one step per line, raised to 2
      {"puts(\"{\");\n{\n{\n{\n", 3},  // a quoted brace does not count
      {"c = '{';\n{\n{\n", 3},         // a brace in a character literal counts
      {"// {\n{\n/* { */\n", 3},       // and so does one in a comment
      {"", 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadBytes(c.bytes).max_depth, c.max_depth) << c.bytes;
    // Without the estimate: 2, and the same lines.
    auto page = CodePage::Open("UTF-8");
    NullFeedback feedback;
    SourceText text;
    ReadSourceLines(c.bytes, 2, *page, feedback, text, false);
    EXPECT_EQ(text.MaxDepth, 2) << c.bytes;
    EXPECT_EQ(text.lines.size(), ReadBytes(c.bytes).lines.size()) << c.bytes;
  }
}

TEST(ReadSourceLines, DrawsTheRedBandByBytesRead) {
  auto page = CodePage::Open("UTF-8");
  testing::RecordingFeedback feedback;
  SourceText text;
  ReadSourceLines("ab\ncd\n", 2, *page, feedback, text);  // 6 bytes, 4 of them text
  ASSERT_EQ(feedback.bands.size(), 3u);
  for (const auto& band : feedback.bands) EXPECT_EQ(band.colour, kBandRed);
  EXPECT_DOUBLE_EQ(feedback.bands[0].fraction, 2.0 / 6);
  EXPECT_DOUBLE_EQ(feedback.bands[1].fraction, 4.0 / 6);
  EXPECT_DOUBLE_EQ(feedback.bands[2].fraction, 1.0);
}

}  // namespace
}  // namespace brenok
