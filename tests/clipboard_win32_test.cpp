/*
 * Puts text on the real Windows clipboard through the program's own interface, then reads it back
 * with plain Win32 calls.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/clipboard.h"
#include "platform/wide_string_win32.h"
#include "support/clipboard_lock_win32.h"

namespace brenok {
namespace {

// What another program would paste, in the given format.
std::string Pasted(UINT format) {
  std::string text;
  // The failure comes back as text, so it shows up in the message of the comparison that fails.
  if (!OpenClipboard(nullptr)) return "(clipboard not opened)";
  if (HANDLE data = GetClipboardData(format)) {
    if (const void* p = GlobalLock(data)) {
      if (format == CF_UNICODETEXT) {
        text = Utf8FromWide(static_cast<const wchar_t*>(p));
      } else {
        text = static_cast<const char*>(p);
      }
      // The handle belongs to the clipboard: it is unlocked but not freed, and the text is copied
      // out before the clipboard closes.
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

TEST(WindowsClipboard, HoldsTheTextAsUnicodeAndAnsi) {
  testing::ClipboardTestLock lock;
  auto clipboard = MakeDesktopClipboard();
  // 【ファイル名】 and a path, then the two empty lines of the report.
  const std::string report =
      "\xE3\x80\x90\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB"
      "\xE5\x90\x8D\xE3\x80\x91"
      "C:\\src\\a.c\r\n\r\n\r\n";
  ASSERT_TRUE(clipboard->SetText("old"));
  // A second text over "old" shows that setting replaces what was there.
  ASSERT_TRUE(clipboard->SetText(report));
  EXPECT_EQ(Pasted(CF_UNICODETEXT), report);
  // CF_TEXT is in the ANSI code page, so these bytes hold only on a system using 932.
  if (GetACP() == 932) {
    EXPECT_EQ(Pasted(CF_TEXT),
              "\x81\x79\x83\x74\x83\x40\x83\x43\x83\x8B\x96\xBC\x81\x7A"
              "C:\\src\\a.c\r\n\r\n\r\n");
  }
  ASSERT_TRUE(clipboard->SetText(""));
  EXPECT_EQ(Pasted(CF_UNICODETEXT), "");
}

}  // namespace
}  // namespace brenok
