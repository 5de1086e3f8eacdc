#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "platform/launcher.h"
#include "platform/wide_string_win32.h"
#include "report/temp_files.h"
#include "support/platform_fakes.h"
#include "support/scratch_folder_win32.h"
#include "support/temp_dir.h"

namespace brenok {
namespace {

using testing::ReadFileBytes;
using testing::ScratchFolder;
using testing::WriteFileBytes;

bool EndsWithExe(const std::string& program) {
  return program.size() > 4 &&
         CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, program.c_str() + program.size() - 4, 4,
                        ".exe", 4) == CSTR_EQUAL;
}

// The look-up's codes, from the system's own association look-up.
TEST(WindowsLauncher, FindsTheAssociatedProgramOrSaysWhyNot) {
  ScratchFolder folder("brenok 関連");
  for (const char* name : {"~ks1.txt", "~ks1.htm", "~ks1.zzq"}) {
    WriteFileBytes(folder.Child(name), "x");
  }
  testing::FakeClock clock;
  auto launcher = MakeDesktopLauncher(clock);
  for (const char* name : {"~ks1.txt", "~ks1.htm"}) {
    HandlerLookup found = launcher->FindHandler(folder.Child(name));
    EXPECT_GT(found.code, 32) << name;
    ASSERT_EQ(found.command.size(), 1u) << name;
    EXPECT_TRUE(EndsWithExe(found.command[0])) << found.command[0];
  }
  struct Case {
    std::string path;
    int code;
    int or_code;  // where Windows versions differ
  } cases[] = {
      {folder.Child("~ks1.zzq"), kHandlerNoAssociation, kHandlerNoAssociation},
      {folder.Child("~ks2.txt"), kHandlerFileNotFound, kHandlerFileNotFound},
      {folder.Child("gone\\~ks2.txt"), kHandlerPathNotFound, kHandlerFileNotFound},
      // The system may call an empty path a success with an empty program.
      {"", kHandlerFileNotFound, kHandlerFileNotFound},
  };
  for (const Case& c : cases) {
    HandlerLookup lookup = launcher->FindHandler(c.path);
    EXPECT_TRUE(lookup.code == c.code || lookup.code == c.or_code) << c.path << ": " << lookup.code;
    EXPECT_TRUE(lookup.command.empty()) << c.path;
  }
}

// A report that could not be created reaches the opener with an empty path:
// a message, and nothing is started.
TEST(WindowsLauncher, EmptyReportPathStartsNothing) {
  testing::FakeClock clock;
  auto launcher = MakeDesktopLauncher(clock);
  Options options;
  EXPECT_EQ(OpenReport("", false, options, *launcher), HandlerFailureMessage(kHandlerFileNotFound));
}

// The program's path is quoted, and every argument reaches the program as
// one, blanks, quotes and backslashes included.
TEST(WindowsLauncher, StartsAProgramWithItsArgumentsAsGiven) {
  ScratchFolder folder("brenok 起動");
  const std::string program = folder.Child("argv probe.exe");
  ASSERT_TRUE(
      CopyFileW(WideFromUtf8(BRENOK_ARGV_PROBE).c_str(), WideFromUtf8(program).c_str(), TRUE));
  const std::string out = folder.Child("out");
  const std::vector<std::string> argv = {
      program,         out, folder.Child("Documents and Settings\\~ks1F3.htm"),
      "say \"hi\"",    "",  "a\\",
      "\xE6\x97\xA5 b"};
  testing::FakeClock clock;
  auto launcher = MakeDesktopLauncher(clock);
  ASSERT_TRUE(launcher->Start(argv));
  std::string written;
  for (int i = 0; i < 200 && written.empty(); ++i) {
    Sleep(50);
    written = ReadFileBytes(out + ".args");
  }
  std::string expected;
  for (const std::string& arg : argv) expected += arg + "\n";
  EXPECT_EQ(written, expected);

  EXPECT_FALSE(launcher->Start({folder.Child("no such program.exe"), out}));
  EXPECT_FALSE(launcher->Start({}));
}

}  // namespace
}  // namespace brenok
