/*
 * Checks that the program's own path is cut off a raw command line and that splitting what is left
 * gives the files.
 */
#include "app/command_line_text.h"

#include <gtest/gtest.h>

#include "app/intake.h"

namespace brenok {
namespace {

// A quoted path ends at its closing quote, an unquoted one at the first blank. Blanks and tabs
// before the rest are skipped, those at its end stay. An unclosed quote takes the whole line.
TEST(CommandLineText, TextAfterTheProgramsOwnPath) {
  struct Case {
    const char* command_line;
    const char* rest;
  } cases[] = {
      {"brenok-report.exe a.c", "a.c"},
      {"\"C:\\Program Files\\brenok\\brenok-report.exe\" \"my file.c\" b.c", "\"my file.c\" b.c"},
      {"\"C:\\Program Files\\brenok\\brenok-report.exe\"", ""},
      {"C:\\tools\\brenok.exe   \t  x.cpp  ", "x.cpp  "},
      {"brenok.exe", ""},
      {"\"C:\\unterminated path a.c", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CommandLineAfterProgram(c.command_line), c.rest);
}

// The program's own path never becomes one of its files, blanks or not.
TEST(CommandLineText, FilesOfAWindowsCommandLine) {
  const char* line = "\"C:\\Program Files\\brenok\\brenok.exe\" \"C:\\My Sources\\a.c\" b.java";
  EXPECT_EQ(CommandLineFiles(CommandLineAfterProgram(line)),
            (FileList{"C:\\My Sources\\a.c", "b.java"}));
}

}  // namespace
}  // namespace brenok
