#include "cli/terminal_progress.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/temp_dir.h"

namespace brenok {
namespace {

using testing::ReadFileBytes;
using testing::TempDir;

// What a status line writes for two draws and an erase, with and without
// escape sequences: without them a shorter line is padded over the longer
// one before it, and the erase blanks every column shown.
TEST(TerminalLine, RedrawsInPlaceWithOrWithoutEscapes) {
  const struct {
    bool escapes;
    std::string written;
  } cases[] = {
      {true, "\r10/20 files\033[K\r9/20\033[K\r\033[K"},
      {false, "\r10/20 files\r9/20       \r           \r"},
  };
  for (const auto& c : cases) {
    TempDir folder;
    const std::string path = folder / "terminal";
    std::FILE* stream = std::fopen(path.c_str(), "wb");
    ASSERT_NE(stream, nullptr);
    TerminalLine line(stream, c.escapes);
    line.Erase();  // nothing shown yet: nothing written
    line.Draw("10/20 files");
    line.Draw("9/20");
    line.Erase();
    line.Erase();
    std::fclose(stream);
    EXPECT_EQ(ReadFileBytes(path), c.written) << c.escapes;
  }
}

}  // namespace
}  // namespace brenok
