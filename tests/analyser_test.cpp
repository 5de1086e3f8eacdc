#include "analysis/analyser.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/guarded.h"
#include "analysis/source_lexer.h"
#include "support/analysis_helpers.h"
#include "support/platform_fakes.h"

namespace brenok {
namespace {

using testing::AnalyseText;
using testing::ReportLinesOf;
using Lines = std::vector<std::string>;

// Several tests count on this text having six lines and two levels: the expected lines and the
// event count at which a failure is raised both follow from it.
const char kSmallFunction[] =
    "int main(void)\n"
    "{\n"
    "    if (x) {\n"
    "        y = 1;\n"
    "    }\n"
    "}\n";

TEST(AnalyseSource, WorkedExamplePlain) {
  AnalysisResult r = AnalyseText(kSmallFunction, true);
  EXPECT_EQ(ReportLinesOf(r), (Lines{
                                  " 00001:00    int main(void)",
                                  " 00002:01┌--{",
                                  " 00003:02│┌-----if (x) {",
                                  " 00004:02││          y = 1;",
                                  " 00005:02│└-----}",
                                  " 00006:01└--}",
                              }));
  EXPECT_EQ(r.ReportLineCount, 6u);
  ASSERT_EQ(r.ReportLines.size(), 8u);
  EXPECT_EQ(r.ReportLines[6], "");
  EXPECT_EQ(r.ReportLines[7], "");
  EXPECT_EQ(r.FunctionList, (Lines{"int main"}));
  EXPECT_EQ(r.MaxDepth, 2);
  EXPECT_EQ(r.Language, "C");
}

TEST(AnalyseSource, WorkedExampleHtml) {
  AnalysisResult r = AnalyseText(kSmallFunction, false);
  const std::string b = "<font color=BLUE> ";
  const std::string g = ":</font><font color=GREEN>";
  const std::string o = "<font color=#CC8844>";
  const std::string e = "<font color=#4488CC>";
  EXPECT_EQ(
      ReportLinesOf(r),
      (Lines{
          b + "00001" + g + "00</font>    int main(void)<a name='1main'></a>",
          b + "00002" + g + "01</font>" + o + "┌--</font>{",
          b + "00003" + g + "02</font>" + o + "│</font>" + e + "┌-</font>" + e +
              "----</font>if (x) {",
          b + "00004" + g + "02</font>" + o + "│</font>" + e + "│</font>          y = 1;",
          b + "00005" + g + "02</font>" + o + "│</font>" + e + "└-</font>" + e + "----</font>}",
          b + "00006" + g + "01</font>" + o + "└--</font>}",
      }));
}

TEST(AnalyseSource, LanguageFromTheExtensionLists) {
  Options both;
  both.C = {"C", "JAV"};
  both.JAVA = {"JAV"};
  struct Case {
    const char* path;
    Options options;
    const char* language;
  } cases[] = {
      {"/src/Main.java", {}, "J"}, {"/src/MAIN.JAVA", {}, "J"}, {"/src/x.c", {}, "C"},
      {"/src/x.cpp", {}, "C"},     {"/src/notes.txt", {}, "C"},  // matched by no list
      {"/src/x.jav", both, "J"},                                 // in both lists: Java
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AnalyseText("x\n", true, c.options, c.path).Language, c.language) << c.path;
  }
}

TEST(AnalyseSource, ExcludedBranchKeepsItsLinesButNotItsBraces) {
  AnalysisResult r =
      AnalyseText("#ifndef WIN32\nint f(void) {\n#else\nint g(void) {\n#endif\n  x;\n}\n", true);
  EXPECT_EQ(ReportLinesOf(r), (Lines{
                                  "#ifndef WIN32",
                                  " 00002:00    int f(void) {",
                                  "#else",
                                  " 00004:01┌--int g(void) {",
                                  "#endif",
                                  " 00006:01│     x;",
                                  " 00007:01└--}",
                              }));
  EXPECT_EQ(r.FunctionList, (Lines{"int g"}));  // f's block is Plain: no entry
}

// Each row: the source, then the function entries, then (HTML form) the
// 0-based report lines that carry each anchor.
struct FunctionCase {
  const char* what;
  std::string source;
  Lines entries;
  std::vector<int> anchor_lines;
  std::string path = "/src/x.c";
};

// Gives one item per anchor, so a line with two anchors appears twice, and the items rise with the
// line index. The two extra entries after the last report line are not searched.
std::vector<int> AnchorLines(const AnalysisResult& r) {
  std::vector<int> lines;
  for (size_t i = 0; i < r.ReportLineCount; ++i) {
    std::string_view line = r.ReportLines[i];
    for (size_t at = line.find("<a name='"); at != std::string_view::npos;
         at = line.find("<a name='", at + 1)) {
      lines.push_back(static_cast<int>(i));
    }
  }
  return lines;
}

TEST(AnalyseSource, FindsFunctionsAndPlacesTheirAnchors) {
  const FunctionCase cases[] = {
      {"brace on the next line", "int main(void)\n{\n}\n", {"int main"}, {0}},
      {"brace on the header",
       "\nstatic unsigned long hash(const char *s) {\n}\n",
       {"static unsigned long hash"},
       {0}},
      {"pointer return", "x;\nchar *dup(const char *s)\n{\n}\n", {"char *dup"}, {1}},
      {"no return type", "\nmain()\n{\n}\n", {" main"}, {1}},
      {"list over three lines",
       "\nint f(int a,\n      int b,\n      int c)\n{\n}\n",
       {"int f"},
       {1}},
      {"list on the next line", "\nstatic int\nf\n(int a)\n{\n}\n", {" f"}, {3}},
      // The search for the name goes over blank and comment lines, a long
      // run of them as a short one, and again over what it went over.
      {"name above many blank and comment lines",
       "\nstatic int\nf\n" + std::string(70, '\n') + "// c\n/* d */\n(int a)\n{\n}\n{\n}\n" +
           "g\n\n\n\n(int b)\n{\n}\n",
       {" f", " f", " g"},
       {75, 77, 84}},
      {"macro", "#define BLOCK {\n}\n", {}, {}},
      {"struct after a function",
       "\nvoid g(void)\n{\n  h(1);\n}\nstruct point {\n};\n",
       {"void g", " h"},
       {1, 4}},
      {"struct at the top", "struct point {\n  int x;\n};\n", {}, {}},
      {"paren after a line comment", "\nint f(void)\n// see g()\n{\n}\n", {"int f"}, {2}},
      {"opening on line 1", "int f(void) {\n}\n", {"int f"}, {}},
      {"second form on the opening line", "\nint f(int a, {\n}\n", {"int f"}, {1}},
      {"templated type",
       "\nstd::vector<int> values(void)\n{\n}\n",
       {"std::vector<int> values"},
       {1}},
  };
  for (const FunctionCase& c : cases) {
    EXPECT_EQ(AnalyseText(c.source, true, {}, c.path).FunctionList, c.entries) << c.what;
    AnalysisResult html = AnalyseText(c.source, false, {}, c.path);
    EXPECT_EQ(html.FunctionList, c.entries) << c.what;
    EXPECT_EQ(AnchorLines(html), c.anchor_lines) << c.what;
  }
}

TEST(AnalyseSource, JavaMethodsAtLevelTwo) {
  const std::string source =
      "public class Point {\n"
      "    public int size() {\n"
      "        return 0;\n"
      "    }\n"
      "    Point(int x) {\n"
      "    }\n"
      "    class Inner {\n"
      "        void deep() {\n"
      "        }\n"
      "    }\n"
      "}\n";
  EXPECT_EQ(AnalyseText(source, true, {}, "/src/Point.java").FunctionList,
            (Lines{"----public int size", " ----Point", " ----Point"}));
  AnalysisResult html = AnalyseText(source, false, {}, "/src/Point.java");
  // In HTML form the colour tag of the re-indentation is cut off. The class
  // at level 1 and the inner class's method at level 3 give no entry; the
  // inner class itself opens at level 2 and takes the nearest header above
  // it, as a struct does in C.
  EXPECT_EQ(html.FunctionList, (Lines{"public int size", " Point", " Point"}));
}

TEST(AnalyseSource, AnchorsEscapeNamesForTheirAttribute) {
  AnalysisResult r = AnalyseText("\nbool operator<'x'(int a)\n{\n}\n", false);
  ASSERT_EQ(r.FunctionList, (Lines{"bool operator<'x'"}));
  EXPECT_NE(std::string(r.ReportLines[1]).find("<a name='1operator&lt;&#39;x&#39;'></a>"),
            std::string::npos)
      << r.ReportLines[1];
}

TEST(AnalyseSource, DirectiveLinesAreEscapedInHtml) {
  AnalysisResult r = AnalyseText("#ifdef A_<B>\n#endif\n", false);
  EXPECT_EQ(ReportLinesOf(r), (Lines{"#ifdef A_&lt;B&gt;", "#endif"}));
}

TEST(AnalyseSource, CommentColouringFollowsTheState) {
  Options options;
  options.Comment = true;
  AnalysisResult r = AnalyseText("/* a\n b */ x;\ny; // z\n", false, options);
  const Lines lines = ReportLinesOf(r);
  EXPECT_NE(lines[0].find("<font color=GREEN>/* a</font>"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("<font color=GREEN> b */ x;</font>"), std::string::npos) << lines[1];
  EXPECT_NE(lines[2].find("y; <font color=GREEN>// z</font>"), std::string::npos) << lines[2];
}

TEST(AnalyseSource, EveryFileStartsOutsideAComment) {
  auto page = CodePage::Open("UTF-8");
  NullFeedback feedback;
  AnalysisResult r;
  Options options;
  AnalyseSourceBytes("/* never closed\n", "/a.c", true, options, *page, feedback, r);
  AnalyseSourceBytes("int f(void) {\n}\n", "/b.c", true, options, *page, feedback, r);
  EXPECT_EQ(r.FunctionList, (Lines{"int f"}));
  EXPECT_EQ(ReportLinesOf(r)[0], " 00001:01┌--int f(void) {");
}

TEST(AnalyseSource, EmptyFileStillGivesAResult) {
  AnalysisResult r = AnalyseText("", false);
  EXPECT_EQ(r.ReportLineCount, 0u);
  EXPECT_EQ(r.ReportLines.size(), 2u);
  EXPECT_TRUE(r.FunctionList.empty());
  EXPECT_EQ(r.MaxDepth, 2);
}

// A source that cannot be read leaves the result of an empty file and the
// reason the read gave.
TEST(AnalyseSource, UnreadableFileLeavesAnEmptyResultAndSaysWhy) {
  auto page = CodePage::Open("UTF-8");
  NullFeedback feedback;
  Options options;
  testing::FakeFileSystem files;
  files.folders.insert("/src");
  files.others.insert("/src/fifo.c");
  files.Put("/src/bad.c", kSmallFunction);
  files.unreadable.insert("/src/bad.c");
  const struct {
    const char* path;
    const char* reason;
  } cases[] = {
      {"/no/such/file.c", "No such file or directory"},
      {"/src", "not a regular file"},  // a folder is not read
      {"/src/fifo.c", "not a regular file"},
      {"/src/bad.c", "Input/output error"},
  };
  for (const auto& c : cases) {
    AnalysisResult r = AnalyseText(kSmallFunction, true);
    FileStatus read;
    EXPECT_EQ(AnalyseSourceFile(files, c.path, true, options, *page, feedback, r, kMaxReportBytes,
                                nullptr, &read),
              AnalysisOutcome::kUnreadable)
        << c.path;
    EXPECT_EQ(read.reason, c.reason) << c.path;
    EXPECT_EQ(r.ReportLineCount, 0u);
    EXPECT_EQ(r.ReportLines.size(), 2u);
    EXPECT_TRUE(r.FunctionList.empty());
  }
}

// The read takes no more than a report may hold, and no more than the file
// held when it was opened.
TEST(AnalyseSource, ReadsAtMostTheLimitAndTheSizeAtTheOpen) {
  auto page = CodePage::Open("UTF-8");
  NullFeedback feedback;
  Options options;
  testing::FakeFileSystem files;
  files.Put("/src/big.c", std::string(5000, 'x'));
  AnalysisResult r;
  FileStatus read;
  EXPECT_EQ(AnalyseSourceFile(files, "/src/big.c", true, options, *page, feedback, r, 4999, nullptr,
                              &read),
            AnalysisOutcome::kReportTooLarge);
  EXPECT_EQ(read.code, FileStatus::Code::kTooLarge);
  EXPECT_EQ(files.bytes_read, 0u);  // refused before it is read

  // A file still being written: what comes after the open is not read.
  files.Put("/src/growing.c", "int a;\n");
  files.files["/src/growing.c"].growth = "int b;\nint c;\n";
  ASSERT_EQ(AnalyseSourceFile(files, "/src/growing.c", true, options, *page, feedback, r,
                              kMaxReportBytes, nullptr, &read),
            AnalysisOutcome::kAnalysed);
  EXPECT_TRUE(read.ok());
  EXPECT_EQ(r.ReportLineCount, 1u);
}

TEST(AnalyseSource, ReadsARealFileInItsCodePage) {
  const std::string path = ::testing::TempDir() + "brenok_sjis.c";
  {
    std::ofstream out(path, std::ios::binary);
    out << "/* \x93\xFA\x96\x7B\x8C\xEA */\r\nint f(void)\r\n{\r\n}\r\n";  // 日本語
  }
  auto page = CodePage::Open("CP932");
  NullFeedback feedback;
  AnalysisResult r;
  Options options;
  ASSERT_EQ(AnalyseSourceFile(*MakeSystemFileSystem(), path, true, options, *page, feedback, r),
            AnalysisOutcome::kAnalysed);
  EXPECT_EQ(ReportLinesOf(r)[0], " 00001:00    /* 日本語 */");
  EXPECT_EQ(r.FunctionList, (Lines{"int f"}));
  std::remove(path.c_str());
}

// The bytes that do not decode are counted where the lines are decoded;
// a valid UTF-8 source is read as UTF-8, and an automatic code page reads
// any other source in the one that decodes it.
TEST(AnalyseSource, SaysHowTheSourceWasDecoded) {
  auto utf8 = CodePage::Open("UTF-8");
  auto cp932 = CodePage::Open("CP932");
  auto automatic = CodePage::Open("auto");
  ASSERT_NE(utf8, nullptr);
  ASSERT_NE(cp932, nullptr);
  ASSERT_NE(automatic, nullptr);
  struct Case {
    CodePage* page;
    std::string bytes;
    SourceDecoding decoding;
    std::string first_line;
  } cases[] = {
      {utf8.get(), "// \xE6\x97\xA5\n", {"UTF-8", 0, false}, " 00001:00    // \xE6\x97\xA5"},
      // Shift_JIS "日本" read as UTF-8: 0x93, 0xFA, 0x96 and 0x7B are broken
      // (0x7B is "{" and stays).
      {utf8.get(),
       "// \x93\xFA\x96\x7B\n",
       {"UTF-8", 3, true},
       " 00001:00    // \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD{"},
      {utf8.get(), "// \xFF\n// \x93\xFA\n", {"UTF-8", 3, false}, " 00001:00    // \xEF\xBF\xBD"},
      // A valid UTF-8 source is read as UTF-8 whatever the code page.
      {cp932.get(), "// \xE3\x81\x82\n", {"UTF-8", 0, false}, " 00001:00    // \xE3\x81\x82"},
      {cp932.get(), "// \x82\xA0\n", {"CP932", 0, false}, " 00001:00    // \xE3\x81\x82"},
      {cp932.get(), "// \xE3\x81\x82 \x81\n", {"CP932", 2, false}, ""},
      {automatic.get(), "// \x93\xFA\x96\x7B\n", {"CP932", 0, false}, " 00001:00    // 日本"},
      {automatic.get(), "// \xE6\x97\xA5\n", {"UTF-8", 0, false}, " 00001:00    // 日"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.bytes));
    NullFeedback feedback;
    AnalysisResult r;
    Options options;
    AnalyseSourceBytes(c.bytes, "/x.c", true, options, *c.page, feedback, r);
    EXPECT_EQ(r.Decoding.code_page, c.decoding.code_page);
    EXPECT_EQ(r.Decoding.undecodable_bytes, c.decoding.undecodable_bytes);
    EXPECT_EQ(r.Decoding.decodes_as_cp932, c.decoding.decodes_as_cp932);
    if (!c.first_line.empty()) {
      EXPECT_EQ(ReportLinesOf(r)[0], c.first_line);
    }
  }
}

TEST(AnalyseSource, ProgressGoesRedThenYellow) {
  auto page = CodePage::Open("UTF-8");
  testing::RecordingFeedback feedback;
  AnalysisResult r;
  Options options;
  AnalyseSourceBytes("a\nb\n", "/x.c", true, options, *page, feedback, r);
  std::vector<std::pair<bool, double>> seen;  // (yellow, fraction)
  for (const auto& band : feedback.bands)
    seen.push_back({band.colour == kBandYellow, band.fraction});
  EXPECT_EQ(seen, (std::vector<std::pair<bool, double>>{
                      {false, 0.25}, {false, 0.5}, {false, 1.0}, {true, 0.5}, {true, 1.0}}));
  // Events run at the start, after reading each line, before the second
  // pass, twice per line in the pass that finds the functions, then once
  // per line as the report lines are made (a writer lets them run once
  // more after each line it writes).
  EXPECT_EQ(feedback.event_runs, 1 + 2 + 1 + 2 * 2 + 2);
}

TEST(AnalyseSource, BadInputNeverBreaksTheAnalysis) {
  std::string binary;
  for (int i = 0; i < 20000; ++i) binary.push_back(static_cast<char>((i * 7919) % 256));
  struct Case {
    const char* what;
    std::string bytes;
    size_t lines;
  } cases[] = {
      {"binary", binary, 0},
      {"NUL bytes", std::string("{\0}\n\0\0\n}", 8), 3},
      {"long line", std::string(3'000'000, '(') + "\n{\n", 2},
      {"invalid Shift_JIS", "\x81\n\xFF\xFE{\n\x82", 3},
      {"unbalanced", "}\n}\n}\n{\n", 4},
  };
  for (const Case& c : cases) {
    for (bool plain : {false, true}) {
      auto page = CodePage::Open("CP932");
      NullFeedback feedback;
      AnalysisResult r;
      Options options;
      options.Comment = true;
      AnalyseSourceBytes(c.bytes, "/x.c", plain, options, *page, feedback, r);
      if (c.lines > 0) {
        EXPECT_EQ(r.ReportLineCount, c.lines) << c.what;
      }
      EXPECT_EQ(r.ReportLines.size(), r.ReportLineCount + 2) << c.what;
    }
  }
}

// A source of more lines than the limit can hold is refused before its
// lines are made: no band is drawn for it.
TEST(AnalyseSource, RefusesUnreadASourceOfMoreLinesThanTheLimitHolds) {
  auto page = CodePage::Open("UTF-8");
  Options options;
  const std::string empty_lines(1000, '\n');
  for (const auto& [limit, outcome] : {std::pair(size_t{999}, AnalysisOutcome::kReportTooLarge),
                                       std::pair(size_t{1} << 20, AnalysisOutcome::kAnalysed)}) {
    testing::RecordingFeedback feedback;
    AnalysisResult r;
    EXPECT_EQ(AnalyseSourceBytes(empty_lines, "/x.c", true, options, *page, feedback, r, limit),
              outcome)
        << limit;
    EXPECT_EQ(feedback.bands.empty(), outcome == AnalysisOutcome::kReportTooLarge) << limit;
  }
}

// The analysis counts the report's size as it goes and stops a file whose
// report would pass the limit: its result is that of an empty file.
TEST(AnalyseSource, StopsAFileWhoseReportWouldPassTheLimit) {
  std::string deep;
  for (int i = 0; i < 400; ++i) deep += "{\n";
  const std::string flat(400 * 10, 'x');  // one long line
  auto page = CodePage::Open("UTF-8");
  Options options;
  // Without a form the count takes the most any form writes around a line;
  // with one, what that form writes.
  const size_t per_line[] = {kReportBytesPerLine, kLineEndBytes};
  for (size_t around : per_line) {
    for (bool plain : {false, true}) {
      testing::RecordingFeedback feedback;
      AnalysisResult whole;
      ASSERT_EQ(AnalyseSourceBytes(deep, "/x.c", plain, options, *page, feedback, whole),
                AnalysisOutcome::kAnalysed);
      size_t size = 0;
      for (size_t i = 0; i < whole.ReportLines.size(); ++i) size += whole.ReportLines[i].size();
      size += 400 * around;
      const struct {
        size_t limit;
        AnalysisOutcome outcome;
      } cases[] = {
          {size, AnalysisOutcome::kAnalysed},
          {size - 1, AnalysisOutcome::kReportTooLarge},
          {size / 100, AnalysisOutcome::kReportTooLarge},
          {0, AnalysisOutcome::kReportTooLarge},
      };
      for (const auto& c : cases) {
        AnalysisResult r = AnalyseText(kSmallFunction, plain);
        FixedLineCost cost(around);
        ReportLineCost* given = around == kReportBytesPerLine ? nullptr : &cost;
        EXPECT_EQ(
            AnalyseSourceBytes(deep, "/x.c", plain, options, *page, feedback, r, c.limit, given),
            c.outcome)
            << c.limit << " " << around;
        if (c.outcome == AnalysisOutcome::kReportTooLarge) {
          EXPECT_EQ(r.ReportLineCount, 0u);
          EXPECT_EQ(r.ReportLines.size(), 2u);
          EXPECT_TRUE(r.FunctionList.empty());
          EXPECT_EQ(r.MaxDepth, 2);
        }
      }
      // The anchors placed on earlier lines count too.
      const std::string anchors = "void reg_init(int base,\nint flags);\nstruct a {\n};\n";
      AnalysisResult r;
      FixedLineCost cost(around);
      EXPECT_EQ(AnalyseSourceBytes(anchors, "/x.c", false, options, *page, feedback, r,
                                   4 * around + 40, &cost),
                AnalysisOutcome::kReportTooLarge);
    }
  }
  // A file is stopped the same way.
  testing::FakeFileSystem files;
  files.Put("/src/deep.c", deep);
  NullFeedback feedback;
  AnalysisResult r;
  EXPECT_EQ(AnalyseSourceFile(files, "/src/deep.c", false, options, *page, feedback, r, 1000),
            AnalysisOutcome::kReportTooLarge);
}

// A report whose size has to be counted before it is made (the classic
// analysis always counts it as it finds the functions) is made line for
// line as under a generous limit, anchors on earlier lines included.
TEST(AnalyseSource, AReportTooLargeToHoldAtFirstIsMadeWhole) {
  std::string source;
  for (int i = 0; i < 40; ++i) {
    source +=
        "int f" + std::to_string(i) + "(int a,\n       int b)\n{\n  if (a) {\n    b;\n  }\n}\n";
  }
  auto page = CodePage::Open("UTF-8");
  Options options;
  options.Comment = true;
  for (bool plain : {false, true}) {
    NullFeedback feedback;
    AnalysisResult whole;
    FixedLineCost cost(kLineEndBytes);
    ASSERT_EQ(AnalyseSourceBytes(source, "/x.c", plain, options, *page, feedback, whole,
                                 kMaxReportBytes, &cost),
              AnalysisOutcome::kAnalysed);
    const size_t size = whole.ReportLines.TextBytes() + kLineEndBytes * whole.ReportLineCount;
    for (size_t limit : {size, size * 2}) {
      AnalysisResult r;
      FixedLineCost again(kLineEndBytes);
      ASSERT_EQ(
          AnalyseSourceBytes(source, "/x.c", plain, options, *page, feedback, r, limit, &again),
          AnalysisOutcome::kAnalysed)
          << limit;
      ASSERT_EQ(r.ReportLines.size(), whole.ReportLines.size());
      for (size_t i = 0; i < r.ReportLines.size(); ++i) {
        EXPECT_EQ(r.ReportLines[i], whole.ReportLines[i]) << i;
      }
      EXPECT_EQ(r.ReportLineCount, whole.ReportLineCount);
      EXPECT_EQ(r.FunctionList, whole.FunctionList);
      EXPECT_EQ(r.FunctionList.size(), 40u);
      EXPECT_EQ(r.DeepestDepth, whole.DeepestDepth);
    }
    AnalysisResult r;
    FixedLineCost refused(kLineEndBytes);
    EXPECT_EQ(
        AnalyseSourceBytes(source, "/x.c", plain, options, *page, feedback, r, size - 1, &refused),
        AnalysisOutcome::kReportTooLarge);
  }
}

// A step that fails, running out of memory for example, is skipped: the
// line gets an empty entry, the others are whole, and the observer hears
// of it.
TEST(AnalyseSource, AFailedLineIsSkippedAndTheObserverTold) {
  auto page = CodePage::Open("UTF-8");
  Options options;
  testing::RecordingFeedback feedback;
  feedback.skips_expected = true;
  int runs = 0;
  // Events run at the start, after each of the 6 lines read, before the
  // second pass, twice per line in the pass that finds the functions, then
  // once per line as the report lines are made: the third of those falls
  // inside the step of line 3.
  feedback.on_events = [&] {
    if (++runs == 1 + 6 + 1 + 2 * 6 + 3) throw std::bad_alloc();
  };
  AnalysisResult r;
  EXPECT_EQ(AnalyseSourceBytes(kSmallFunction, "/x.c", true, options, *page, feedback, r),
            AnalysisOutcome::kAnalysed);
  // The skipped line's brace was never counted: the lines after it stand
  // one level higher.
  EXPECT_EQ(ReportLinesOf(r),
            (Lines{" 00001:00    int main(void)", " 00002:01┌--{", "",
                   " 00004:01│           y = 1;", " 00005:01└------}", " 00006:00└---}"}));
  EXPECT_EQ(r.ReportLines.size(), 8u);
  EXPECT_EQ(feedback.skipped, (Lines{"analyse line"}));
}

// The observer of the tests fails a test on a skip nobody expected.
TEST(AnalyseSource, AnUnexpectedSkipFailsTheTest) {
  // Passes only if the block raises exactly one non-fatal failure whose message contains the given
  // text. Guarded has to catch the exception, or it would leave the block.
  EXPECT_NONFATAL_FAILURE(
      {
        testing::RecordingFeedback feedback;
        Guarded(feedback, "some step", [] { throw std::runtime_error("failed"); });
      },
      "a guarded step was skipped: some step");
}

TEST(AnalyseSource, DeepNestingCostsOnlyItsReportSize) {
  std::string source;
  for (int i = 0; i < 2000; ++i) source += "{\n";
  AnalysisResult r = AnalyseText(source, false);
  EXPECT_EQ(r.MaxDepth, 2000);
  EXPECT_EQ(r.ReportLineCount, 2000u);
  // The last line carries 1999 bars and its corner.
  std::string_view last = r.ReportLines[1999];
  size_t bars = 0;
  for (size_t at = last.find("│"); at != std::string_view::npos; at = last.find("│", at + 1))
    ++bars;
  EXPECT_EQ(bars, 1999u);
  EXPECT_NE(last.find("┌-</font>{"), std::string_view::npos);  // W - d = 2
}

// The report lines a SourceAnalysis makes one at a time are the lines the
// held analysis gives, with the same index, anchors, depths and outcome,
// for both analyses and forms and at every limit: far above the report
// (made without counting), at its exact size (counted first, then made)
// and a byte under it (refused, with nothing to make).
TEST(SourceAnalysis, StreamedLinesAreTheHeldLinesAtEveryLimit) {
  std::string anchors = "// anchors on the lines before the headers\n";
  for (int i = 0; i < 12; ++i) {
    anchors += "static int\nf" + std::to_string(i) + "(char c,\n  int d)\n{\n  if (c == '{') {\n" +
               "    d = 1; /* } */\n  }\n}\n";
  }
  const std::string sources[] = {
      kSmallFunction,
      anchors,
      "int g(void) {\n#ifdef WIN32\n  {\n#else\n  {\n#endif\n  }\n}\n",
      "class A {\n  void m() {\n    \"}\";\n  }\n}\n",
      "",
  };
  auto page = CodePage::Open("UTF-8");
  for (const std::string& source : sources) {
    for (AnalysisKind kind : {AnalysisKind::kClassic, AnalysisKind::kPrecise}) {
      for (bool plain : {false, true}) {
        SCOPED_TRACE(source.substr(0, 20) + (kind == AnalysisKind::kPrecise ? " precise " : " ") +
                     std::to_string(plain));
        Options options;
        options.Analysis = kind;
        options.Comment = true;
        const std::string path = source.starts_with("class") ? "/A.java" : "/x.c";
        options.JAVA = {".JAVA"};
        NullFeedback feedback;
        FixedLineCost cost(kLineEndBytes);
        AnalysisResult held;
        ASSERT_EQ(AnalyseSourceBytes(source, path, plain, options, *page, feedback, held,
                                     kMaxReportBytes, &cost),
                  AnalysisOutcome::kAnalysed);
        const size_t size = held.ReportLines.TextBytes() + kLineEndBytes * held.ReportLineCount;
        // One analysis for every limit, as a batch keeps one for its files.
        SourceAnalysis analysis;
        for (size_t limit : {kMaxReportBytes, size - 1, size}) {
          if (limit == size - 1 && size == 0) continue;
          FixedLineCost again(kLineEndBytes);
          const AnalysisOutcome outcome =
              analysis.AnalyseBytes(source, path, plain, options, *page, feedback, limit, &again);
          const AnalysisResult& streamed = analysis.result();
          if (limit < size) {
            EXPECT_EQ(outcome, AnalysisOutcome::kReportTooLarge);
            EXPECT_EQ(streamed.LineStream, nullptr);
            EXPECT_EQ(streamed.ReportLineCount, 0u);
            continue;
          }
          ASSERT_EQ(outcome, AnalysisOutcome::kAnalysed) << limit;
          ASSERT_NE(streamed.LineStream, nullptr);
          EXPECT_EQ(streamed.ReportLines.size(), 0u);
          EXPECT_EQ(streamed.ReportLineCount, held.ReportLineCount);
          EXPECT_EQ(streamed.FunctionList, held.FunctionList);
          EXPECT_EQ(streamed.FunctionAnchored, held.FunctionAnchored);
          EXPECT_EQ(streamed.MaxDepth, held.MaxDepth);
          EXPECT_EQ(streamed.DeepestDepth, held.DeepestDepth);
          for (size_t i = 0; i < held.ReportLineCount; ++i) {
            EXPECT_EQ(streamed.LineStream->NextLine(feedback), held.ReportLines[i]) << i;
          }
          EXPECT_EQ(streamed.LineStream->NextLine(feedback), "");
          EXPECT_EQ(analysis.SourceLine(0), source.substr(0, source.find('\n')));
        }
      }
    }
  }
}

// An analysis of bytes the caller holds keeps its lines and functions for
// facts drawn from the same pass; one of a file it read itself (its tabs
// expanded within its own buffer) is for its page alone and lets the
// functions go, its page the same line for line.
TEST(SourceAnalysis, AFileReadForItsPageAloneKeepsNoFunctions) {
  const std::string source =
      "int f(void)\n{\n\tif (a) {\n\t\treturn 1;\n\t}\n}\nint g(void) {\n}\n";
  auto page = CodePage::Open("UTF-8");
  Options options;
  options.Analysis = AnalysisKind::kPrecise;
  options.Tab = 4;
  NullFeedback feedback;
  testing::FakeFileSystem files;
  files.Put("/src/x.c", source);
  SourceAnalysis bytes;
  SourceAnalysis file;
  ASSERT_EQ(bytes.AnalyseBytes(source, "/src/x.c", false, options, *page, feedback, kMaxReportBytes,
                               nullptr),
            AnalysisOutcome::kAnalysed);
  ASSERT_EQ(file.AnalyseFile(files, "/src/x.c", false, options, *page, feedback, kMaxReportBytes,
                             nullptr, nullptr),
            AnalysisOutcome::kAnalysed);
  ASSERT_NE(bytes.PreciseFunctions(), nullptr);
  EXPECT_EQ(bytes.PreciseFunctions()->size(), 2u);
  EXPECT_EQ(file.PreciseFunctions(), nullptr);
  ASSERT_NE(file.Lines(), nullptr);
  EXPECT_EQ(file.SourceLine(3), "        return 1;");
  EXPECT_EQ(file.result().FunctionList, bytes.result().FunctionList);
  ASSERT_EQ(file.result().ReportLineCount, bytes.result().ReportLineCount);
  for (size_t i = 0; i < bytes.result().ReportLineCount; ++i) {
    EXPECT_EQ(file.result().LineStream->NextLine(feedback),
              bytes.result().LineStream->NextLine(feedback))
        << i;
  }
}

// The precise pass keeps its tokens only when asked: they are then the
// lexing of the analysis's own lines, each analysis's its own, and taken
// once.
TEST(SourceAnalysis, KeepsTheLexedSourceWhenAsked) {
  auto page = CodePage::Open("UTF-8");
  NullFeedback feedback;
  Options options;
  options.Analysis = AnalysisKind::kPrecise;
  const auto tokens_of = [](const LexedSource& lexed) {
    std::vector<std::string> out;
    for (const Token& t : lexed.tokens) {
      out.push_back(std::to_string(t.line) + ":" + std::to_string(t.begin) + "+" +
                    std::to_string(t.size) + (t.spaced ? " " : ""));
    }
    return out;
  };
  SourceAnalysis analysis;
  const std::string first = "#define A 1\nint f(void) {\n\treturn g(\"x\"); /* y\n z */\n}\n";
  ASSERT_EQ(analysis.AnalyseBytes(first, "a.c", false, options, *page, feedback),
            AnalysisOutcome::kAnalysed);
  EXPECT_TRUE(analysis.TakeLexedSource().lines.empty());
  analysis.KeepLexedSource(true);
  for (const std::string& source : {first, std::string("int h;\n")}) {
    ASSERT_EQ(analysis.AnalyseBytes(source, "a.c", false, options, *page, feedback),
              AnalysisOutcome::kAnalysed);
    LexedSource expected;
    LexSource(*analysis.Lines(), false, expected.tokens, expected.lines);
    const LexedSource kept = analysis.TakeLexedSource();
    ASSERT_EQ(kept.lines.size(), analysis.Lines()->size());
    EXPECT_EQ(tokens_of(kept), tokens_of(expected));
    for (size_t n = 0; n < kept.lines.size(); ++n) {
      EXPECT_EQ(kept.lines[n].in_directive, expected.lines[n].in_directive) << n;
      EXPECT_EQ(kept.lines[n].directive, expected.lines[n].directive) << n;
    }
    EXPECT_TRUE(analysis.TakeLexedSource().lines.empty());
  }
  options.Analysis = AnalysisKind::kClassic;
  ASSERT_EQ(analysis.AnalyseBytes(first, "a.c", false, options, *page, feedback),
            AnalysisOutcome::kAnalysed);
  EXPECT_TRUE(analysis.TakeLexedSource().lines.empty());
}

// HTML anchors are told per entry of the index; plain reports have none.
TEST(SourceAnalysis, TellsWhichFunctionsHaveTheirAnchor) {
  for (AnalysisKind kind : {AnalysisKind::kClassic, AnalysisKind::kPrecise}) {
    Options options;
    options.Analysis = kind;
    const std::string source = "int f(void)\n{\n}\nint g(void)\n{\n}\n";
    EXPECT_EQ(AnalyseText(source, 0, options).FunctionAnchored, (std::vector<bool>{true, true}));
    EXPECT_EQ(AnalyseText(source, 1, options).FunctionAnchored, (std::vector<bool>{false, false}));
  }
}

}  // namespace
}  // namespace brenok
