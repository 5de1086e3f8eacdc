#include "analysis/source_reading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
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

// `bytes` in a buffer of their own, with no room to spare.
ReadBuffer BufferOf(std::string_view bytes) {
  ReadBuffer buffer;
  buffer.ReserveExactly(bytes.size());
  if (!bytes.empty()) std::memcpy(buffer.data(), bytes.data(), bytes.size());
  buffer.set_size(bytes.size());
  return buffer;
}

Read ReadOf(const SourceText& text) {
  Read read{{}, text.MaxDepth};
  for (size_t i = 0; i < text.lines.size(); ++i) read.lines.emplace_back(text.lines[i]);
  return read;
}

// The lines of `bytes` as ReadSourceLines reads them; every case is read
// by ReadOwnSourceLines from a buffer of its own too, which must read
// alike (in place or not).
Read ReadBytes(const std::string& bytes, int tab = 2, const char* code_page = "UTF-8") {
  auto page = CodePage::Open(code_page);
  NullFeedback feedback;
  SourceText text;
  ReadSourceLines(bytes, tab, *page, feedback, text);
  const Read read = ReadOf(text);
  ReadBuffer buffer = BufferOf(bytes);
  SourceText own;
  ReadOwnSourceLines(buffer, tab, *page, feedback, own);
  const Read own_read = ReadOf(own);
  EXPECT_EQ(own_read.lines, read.lines) << "read in its own buffer, tab " << tab;
  EXPECT_EQ(own_read.max_depth, read.max_depth) << "read in its own buffer";
  EXPECT_EQ(own.undecodable_bytes, text.undecodable_bytes) << "read in its own buffer";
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

// A source whose lines all read as their bytes are, none cut, is read in
// its own buffer: every line is a view of it, and the buffer grows by what
// the tabs add and no more (the source is held once). The rest is read as
// ReadSourceLines reads it (ReadBytes compares every case of this file).
TEST(ReadOwnSourceLines, ExpandsTabsWithinTheBufferWhereEveryLineReadsAsItself) {
  std::string many;  // lines that move by what the tabs before them add
  for (int i = 0; many.size() < 200'000; ++i) {
    many += std::string(static_cast<size_t>(i % 5), '\t') + "x" + std::to_string(i) +
            (i % 3 == 0 ? "\t{" : "") + (i % 7 == 0 ? "\t\t}" : "") + "\n";
    if (i % 11 == 0) many += "\n";
  }
  struct Case {
    std::string bytes;
    int tab;
    bool in_place;
  } cases[] = {
      {"\tint a;\n\t\tb\t=\t1;\n\nend\t", 4, true},
      {"\t\t\n\t\n", 8, true},
      {"\ta\n\tb", 1, true},  // tabs become one blank each, in place
      {"no tab\n", 2, true},
      {"\xE2\x94\x82\tx\n", 3, true},
      {many, 4, true},
      {"", 4, true},
      {"\ta\r\n\tb\n", 4, false},                                // a CR
      {std::string("\ta\0b\n\tc\n", 8), 4, false},               // a NUL
      {"\ta\n" + std::string(1001, 'y') + "\n\tb\n", 4, false},  // a cut line
      {"\ta\xFF\n\tb\n", 4, false},                              // a byte that does not decode
      {"\ta\n", 0, false},                                       // tabs removed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes.substr(0, 40));
    const Read expected = ReadBytes(c.bytes, c.tab);
    auto page = CodePage::Open("UTF-8");
    NullFeedback feedback;
    ReadBuffer buffer = BufferOf(c.bytes);
    SourceText text;
    ReadOwnSourceLines(buffer, c.tab, *page, feedback, text);
    EXPECT_EQ(ReadOf(text).lines, expected.lines);
    if (!c.in_place) continue;
    const size_t tabs = static_cast<size_t>(std::count(c.bytes.begin(), c.bytes.end(), '\t'));
    EXPECT_EQ(buffer.capacity(), c.bytes.size() + tabs * static_cast<size_t>(c.tab - 1));
    const char* const begin = buffer.data();
    for (size_t i = 0; i < text.lines.size(); ++i) {
      const std::string_view line = text.lines[i];
      if (line.empty()) continue;
      EXPECT_TRUE(line.data() >= begin && line.data() + line.size() <= begin + buffer.capacity())
          << "line " << i << " is not a view of the buffer";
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
  // 6 bytes, 4 of them text (a tab counts as the byte it is), read both ways.
  for (const bool own : {false, true}) {
    auto page = CodePage::Open("UTF-8");
    testing::RecordingFeedback feedback;
    SourceText text;
    ReadBuffer buffer = BufferOf("a\t\ncd\n");
    if (own) {
      ReadOwnSourceLines(buffer, 4, *page, feedback, text);
    } else {
      ReadSourceLines(buffer.bytes(), 4, *page, feedback, text);
    }
    ASSERT_EQ(feedback.bands.size(), 3u);
    for (const auto& band : feedback.bands) EXPECT_EQ(band.colour, kBandRed);
    EXPECT_DOUBLE_EQ(feedback.bands[0].fraction, 2.0 / 6);
    EXPECT_DOUBLE_EQ(feedback.bands[1].fraction, 4.0 / 6);
    EXPECT_DOUBLE_EQ(feedback.bands[2].fraction, 1.0);
  }
}

}  // namespace
}  // namespace brenok
