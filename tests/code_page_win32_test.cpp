#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/code_page.h"

namespace brenok {
namespace {

// The system's code page is the ANSI code page; the Windows tests run on a
// Japanese system, so it is 932 there.
TEST(CodePage, SystemCodePageIsTheAnsiCodePage) {
  EXPECT_EQ(SystemCodePageName(), "CP" + std::to_string(GetACP()));
  auto system = CodePage::Open("");
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(system->name(), SystemCodePageName());
  if (GetACP() == 932) {
    EXPECT_EQ(system->Decoded("\x93\xFA"), "\xE6\x97\xA5");  // 日
  }
}

// Code pages are named as iconv and the settings file name them.
TEST(CodePage, NamesMapToWindowsCodePages) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string text;
  } cases[] = {
      {"CP932", "\x93\xFA", "\xE6\x97\xA5"},
      {"932", "\x93\xFA", "\xE6\x97\xA5"},
      {"Shift_JIS", "\x93\xFA", "\xE6\x97\xA5"},
      {"sjis", "\x93\xFA", "\xE6\x97\xA5"},
      {"Windows-31J", "\x93\xFA", "\xE6\x97\xA5"},
      {"UTF-8", "\xC3\xA9", "\xC3\xA9"},
      {"utf8", "\xC3\xA9", "\xC3\xA9"},
      {"65001", "\xC3\xA9", "\xC3\xA9"},
      {"ISO-8859-1", "\xE9", "\xC3\xA9"},
      {"latin1", "\xE9", "\xC3\xA9"},
      {"WINDOWS-1252", "\x80", "\xE2\x82\xAC"},
      {"CP1252", "\x80", "\xE2\x82\xAC"},
  };
  for (const Case& c : cases) {
    auto page = CodePage::Open(c.name);
    ASSERT_NE(page, nullptr) << c.name;
    EXPECT_EQ(page->Decoded(c.bytes), c.text) << c.name;
    EXPECT_EQ(page->Encoded(c.text), c.bytes) << c.name;
  }
  for (const char* unknown : {"CP99999", "NO-SUCH-CODE-PAGE", "UTF-7", "0"}) {
    EXPECT_EQ(CodePage::Open(unknown), nullptr) << unknown;
  }
}

// Windows would write a look-alike ("e" for "é"): an unencodable character
// must become "?" as everywhere else.
TEST(CodePage, NoBestFitLookAlikes) {
  auto sjis = CodePage::Open("CP932");
  ASSERT_NE(sjis, nullptr);
  EXPECT_EQ(sjis->Encoded("caf\xC3\xA9 \xE6\x97\xA5"), "caf? \x93\xFA");
  auto latin = CodePage::Open("CP1252");
  ASSERT_NE(latin, nullptr);
  EXPECT_EQ(latin->Encoded("\xE6\x97\xA5 \xC4\x81"), "? ?");  // 日, ā
}

}  // namespace
}  // namespace brenok
