/*
 * Checks the head of an HTML report: how a code page name turns into a charset label, how a source
 * path turns into a title, and the two lines built from both. The first two tests call plain
 * functions on fixed cases, while the last writes through a PageWriter into a string and compares
 * it whole.
 */
#include "report/html_head.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace brenok {
namespace {

TEST(HtmlHead, CharsetLabelNamesTheCodePageAsBrowsersKnowIt) {
  // Spellings of one code page share a label; a name with no other label, such as CP437, comes
  // back unchanged.
  const struct {
    const char* code_page;
    const char* label;
  } cases[] = {
      {"UTF-8", "UTF-8"},         {"utf8", "UTF-8"},
      {"CP65001", "UTF-8"},       {"CP932", "Shift_JIS"},
      {"932", "Shift_JIS"},       {"SHIFT_JIS", "Shift_JIS"},
      {"sjis", "Shift_JIS"},      {"WINDOWS-31J", "Shift_JIS"},
      {"CP1252", "windows-1252"}, {"874", "windows-874"},
      {"CP936", "GBK"},           {"CP949", "EUC-KR"},
      {"CP950", "Big5"},          {"CP20932", "EUC-JP"},
      {"CP28591", "ISO-8859-1"},  {"CP28605", "ISO-8859-15"},
      {"EUC-JP", "EUC-JP"},       {"ISO-8859-2", "ISO-8859-2"},
      {"CP437", "CP437"},         {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(CharsetLabel(c.code_page), c.label) << c.code_page;
}

TEST(HtmlHead, TitleIsTheSourceFileName) {
  EXPECT_EQ(SourceTitle("drivers/net/tg3.c"), "tg3.c");
  EXPECT_EQ(SourceTitle("C:\\src\\main.cpp"), "main.cpp");
  EXPECT_EQ(SourceTitle("Main.java"), "Main.java");
  EXPECT_EQ(SourceTitle("-"), "-");
  // Nothing follows the last slash, so the whole path is kept rather than an empty title.
  EXPECT_EQ(SourceTitle("odd/"), "odd/");
}

TEST(HtmlHead, HeadLinesDeclareTheWrittenCodePageAndEscapeTheTitle) {
  for (const char* name : {"UTF-8", "CP932"}) {
    const std::unique_ptr<CodePage> code_page = CodePage::Open(name);
    if (!code_page) continue;  // a system without the code page
    StringSink sink;
    PageWriter page(sink, *code_page, "\n");
    WriteHtmlHead(page, "a<b>&c.c");
    page.Finish();
    EXPECT_EQ(sink.text(), std::string("<meta charset=\"") + CharsetLabel(name) +
                               "\">\n<title>a&lt;b&gt;&amp;c.c</title>\n");
  }
}

}  // namespace
}  // namespace brenok
