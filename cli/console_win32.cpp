#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "app/command_line_text.h"
#include "app/intake.h"
#include "cli/console.h"
#include "platform/wide_string_win32.h"

namespace brenok {

// The command line is split by the program's own rule, the one the desktop
// program applies to its files (SplitCommandLine), not by the C runtime's.
std::vector<std::string> ProgramArguments(int, char**) {
  const std::string line = Utf8FromWide(GetCommandLineW());
  return CommandLineFiles(CommandLineAfterProgram(line));
}

bool StandardOutputIsTerminal() { return _isatty(_fileno(stdout)) != 0; }

bool StandardErrorIsTerminal() { return _isatty(_fileno(stderr)) != 0; }

void UseBinaryStandardStreams() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
}

}  // namespace brenok
