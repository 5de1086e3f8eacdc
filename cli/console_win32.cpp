#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>

#include "app/command_line_text.h"
#include "app/intake.h"
#include "cli/console.h"
#include "platform/system_error.h"
#include "platform/wide_string_win32.h"

namespace brenok {

// The command line is split by the program's own rule, the one the desktop
// program applies to its files (SplitCommandLine), not by the C runtime's.
std::vector<std::string> ProgramArguments(int, char**) {
  const std::string line = Utf8FromWide(GetCommandLineW());
  return CommandLineFiles(CommandLineAfterProgram(line));
}

bool StandardOutputIsTerminal() { return _isatty(_fileno(stdout)) != 0; }

std::string SourceReadFailure(const std::string& path) {
  const std::wstring wide = WideFromUtf8(path);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return "not a regular file";
  }
  std::FILE* file = _wfopen(wide.c_str(), L"rb");
  if (file == nullptr) return SystemErrorText(errno);
  std::fclose(file);
  return "read error";
}

bool StandardErrorIsTerminal() { return _isatty(_fileno(stderr)) != 0; }

void UseBinaryStandardStreams() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
}

}  // namespace brenok
