#include "report/project_page.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/code_page.h"
#include "support/analysis_helpers.h"

namespace brenok {
namespace {

ProjectPage SmallProject() {
  ProjectPage project;
  project.tree_name = "src <main>";
  project.title = "src & main";
  project.options_text = "--target www";
  FileSummary a;
  a.relative = "net/a b.c";
  a.report_page = "net/a b.c.htm";
  a.anchor_page = "net/a b.c.htm";
  a.language = "C";
  a.lines = 120;
  a.deepest = 3;
  a.functions = {{"zeta", "int", 1, true}, {"alpha", "static void", 2, true}};
  FileSummary b;
  b.relative = "App.java";
  b.report_page = "App.java.htm";
  b.anchor_page = "App.java.source.htm";
  b.language = "J";
  b.lines = 7;
  b.deepest = 2;
  b.functions = {{"alpha", "void", 1, false}, {"operator<", "bool", 2, true}};
  project.files = {a, b};
  project.problems = {{"src/pipe.c", kReasonNotRegular}};
  return project;
}

std::string Written(void (*write)(const ProjectPage&, PageWriter&),
                    const ProjectPage& project = SmallProject()) {
  const std::unique_ptr<CodePage> code_page = CodePage::Open("UTF-8");
  StringSink sink;
  PageWriter page(sink, *code_page, "\n");
  write(project, page);
  page.Finish();
  return sink.text();
}

// The lines of `text` from the one after `heading` to the next empty one
// or "<br>".
std::string Section(const std::string& text, const std::string& heading) {
  const size_t begin = text.find(heading + "\n");
  if (begin == std::string::npos) return "(no " + heading + ")";
  const size_t from = begin + heading.size() + 1;
  size_t end = from;
  while (end < text.size() && text.compare(end, 5, "<br>\n") != 0 && text[end] != '\n') {
    end = text.find('\n', end) + 1;
  }
  return text.substr(from, end - from);
}

TEST(ProjectPage, HtmlTablesLinkEveryFileAndFunction) {
  // Functions by name, then by path; a function without anchor links to
  // its page alone.
  EXPECT_EQ(Written(WriteProjectPageHtml),
            "<html>\n"
            "<meta charset=\"UTF-8\">\n"
            "<title>src &amp; main</title>\n"
            "<style>a {text-decoration:none;} a:hover "
            "{text-decoration:underline;text-underline-position:under;}</style>\n"
            "<body><pre>\n"
            "【プロジェクト】\n"
            "src &lt;main&gt;<br>\n"
            "【オプション】\n"
            "--target www<br>\n"
            "【ファイル一覧】\n"
            "ファイル   言語  行数  関数  深さ\n"
            "<a href='net/a%20b.c.htm'>net/a b.c</a>  C      120     2     3\n"
            "<a href='App.java.htm'>App.java</a>   Java     7     2     2\n"
            "<br>\n"
            "【関数一覧】\n"
            "関数       型           ファイル\n"
            "<a href='App.java.source.htm'>alpha</a>      void         App.java\n"
            "<a href='net/a%20b.c.htm#2alpha'>alpha</a>      static void  net/a b.c\n"
            "<a href='App.java.source.htm#2operator&lt;'>operator&lt;</a>  bool         App.java\n"
            "<a href='net/a%20b.c.htm#1zeta'>zeta</a>       int          net/a b.c\n"
            "<br>\n"
            "【処理できなかったファイル】\n"
            "src/pipe.c  通常のファイルではありません\n"
            "</pre></body>\n"
            "</html>\n");
}

TEST(ProjectPage, TextHasTheSameTables) {
  EXPECT_EQ(Written(WriteProjectPageText),
            "【プロジェクト】\n"
            "src <main>\n"
            "\n"
            "【オプション】\n"
            "--target www\n"
            "\n"
            "【ファイル一覧】\n"
            "ファイル   言語  行数  関数  深さ\n"
            "net/a b.c  C      120     2     3\n"
            "App.java   Java     7     2     2\n"
            "\n"
            "【関数一覧】\n"
            "関数       型           ファイル\n"
            "alpha      void         App.java\n"
            "alpha      static void  net/a b.c\n"
            "operator<  bool         App.java\n"
            "zeta       int          net/a b.c\n"
            "\n"
            "【処理できなかったファイル】\n"
            "src/pipe.c  通常のファイルではありません\n");
}

// Names are sorted by their UTF-16 code units, as the reports' sorted
// index is: a character beyond U+FFFF (a surrogate pair, D835 here) comes
// before U+FF21, which code point order would put first; ASCII names among
// the others, and a name before the longer ones it begins.
TEST(ProjectPage, FunctionsAreSortedByTheirUtf16Units) {
  ProjectPage project;
  FileSummary file;
  file.relative = "x.c";
  file.report_page = file.anchor_page = "x.c.txt";
  // Given out of order, so that keeping the input order fails. The third name is U+1D49C, in
  // UTF-16 D835 DC9C, and D835 is below FF21; comparing UTF-8 bytes would put EF before F0 and
  // swap the last two.
  const std::vector<std::string> names = {
      "\xEF\xBC\xA1", "b", "\xF0\x9D\x92\x9C", "ab", "~", "\xC3\xA9", "a", "A"};
  int number = 0;
  for (const std::string& name : names) file.functions.push_back({name, "int", ++number, false});
  project.files = {file};
  const std::unique_ptr<CodePage> code_page = CodePage::Open("UTF-8");
  StringSink sink;
  PageWriter page(sink, *code_page, "\n");
  WriteProjectPageText(project, page);
  page.Finish();
  const std::string text = sink.text();
  std::vector<std::string> order;
  // Starts on the line after the section title, takes each line up to its first blank, and stops
  // at the empty line or the end of the text.
  for (size_t at = text.find("\n", text.find("【関数一覧】") + 1) + 1;
       at < text.size() && text[at] != '\n'; at = text.find('\n', at) + 1) {
    order.push_back(text.substr(at, text.find(' ', at) - at));
  }
  // Erasing the first element of an empty vector is undefined, so the test must stop here if no
  // row was found.
  ASSERT_FALSE(order.empty());
  order.erase(order.begin());  // the heading
  EXPECT_EQ(order, (std::vector<std::string>{"A", "a", "ab", "b", "~", "\xC3\xA9",
                                             "\xF0\x9D\x92\x9C", "\xEF\xBC\xA1"}));
}

// With cross-references the index links a name to its definition's line
// (its title escaped as the rest) and has a column of the uses, each count
// linking to its list; entries without them keep their anchor links. The
// text form stays as it is.
TEST(ProjectPage, IndexWithCrossReferencesLinksDefinitionsAndUses) {
  ProjectPage project = SmallProject();
  ProjectFunction& zeta = project.files[0].functions[0];
  zeta.definition_href = "net/a%20b.c.htm#L3";
  zeta.definition_title = "int zeta(void) \xE2\x80\x94 a b.c:3";
  zeta.uses_href = "xref/0123456789abcdef.html";
  zeta.uses = 12;
  ProjectFunction& alpha = project.files[0].functions[1];
  alpha.definition_href = "net/a%20b.c.htm#L9";
  alpha.definition_title = "static void alpha(vec<int> 'v') \xE2\x80\x94 a b.c:9";
  EXPECT_EQ(Section(Written(WriteProjectPageHtml, project), "【関数一覧】"),
            "関数       参照  型           ファイル\n"
            "<a href='App.java.source.htm'>alpha</a>            void         App.java\n"
            "<a href='net/a%20b.c.htm#L9' title='static void alpha(vec&lt;int&gt; &#39;v&#39;) "
            "\xE2\x80\x94 a b.c:9'>alpha</a>            static void  net/a b.c\n"
            "<a href='App.java.source.htm#2operator&lt;'>operator&lt;</a>        bool         "
            "App.java\n"
            "<a href='net/a%20b.c.htm#L3' title='int zeta(void) \xE2\x80\x94 a b.c:3'>zeta</a>"
            "         <a href='xref/0123456789abcdef.html' title='12 uses'>12</a>  int          "
            "net/a b.c\n");
  EXPECT_EQ(Written(WriteProjectPageText, project), Written(WriteProjectPageText));
}

TEST(ProjectPage, SummaryTakesTheIndexAndTheAnchorsOfTheResult) {
  // "f" opens on the first line and gets no anchor; "g" gets one.
  const AnalysisResult html =
      testing::AnalyseText("int f() {\n}\nint g(int x) {\n  if (x) {\n  }\n}\n", false, {}, "x.c");
  const FileSummary summary = SummariseResult(html, "d/x.c", false);
  EXPECT_EQ(summary.relative, "d/x.c");
  EXPECT_EQ(summary.lines, 6u);
  EXPECT_EQ(summary.deepest, 2);
  EXPECT_EQ(summary.language, "C");
  ASSERT_EQ(summary.functions.size(), 2u);
  EXPECT_EQ(summary.functions[0].name, "f");
  EXPECT_FALSE(summary.functions[0].anchored);
  EXPECT_EQ(summary.functions[1].type, "int");
  EXPECT_TRUE(summary.functions[1].anchored);
}

}  // namespace
}  // namespace brenok
