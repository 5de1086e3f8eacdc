#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "cli/console.h"
#include "cli/message_stream.h"
#include "platform/code_page.h"
#include "support/temp_dir.h"

namespace brenok {
namespace {

using testing::ReadFileBytes;
using testing::TempDir;

// Redirected to a file (or read by "for /f"), brenok-report's lines are in
// the system's ANSI code page (932 in the test prefix) with CR LF, and a
// file takes no escape sequences.
TEST(WindowsConsole, RedirectedLinesAreInTheAnsiCodePageWithCrLf) {
  ASSERT_EQ(SystemCodePageName(), "CP932");
  TempDir folder;
  const std::string path = folder / "out";
  std::FILE* stream = std::fopen(path.c_str(), "wb");
  ASSERT_NE(stream, nullptr);
  MessageStream lines(stream);
  lines.Line("C:\\out\\\xE6\x97\xA5\xE6\x9C\xAC.c.htm");  // 日本
  lines.Lines("one\ntwo\n");
  EXPECT_FALSE(TerminalEscapes(stream).on());
  std::fclose(stream);
  EXPECT_EQ(ReadFileBytes(path), "C:\\out\\\x93\xFA\x96\x7B.c.htm\r\none\r\ntwo\r\n");
}

}  // namespace
}  // namespace brenok
