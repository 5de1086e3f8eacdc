#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string_view>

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
  _setmode(_fileno(stderr), _O_BINARY);
}

namespace {

// The console behind `stream` and its mode; null when it is none (a file or
// a pipe).
HANDLE ConsoleOf(std::FILE* stream, DWORD& mode) {
  const intptr_t os_handle = _get_osfhandle(_fileno(stream));
  if (os_handle == -1) return nullptr;
  HANDLE handle = reinterpret_cast<HANDLE>(os_handle);
  return GetConsoleMode(handle, &mode) ? handle : nullptr;
}

}  // namespace

void WriteUserLine(std::FILE* stream, std::string_view utf8, CodePage& code_page) {
  DWORD mode = 0;
  if (HANDLE console = ConsoleOf(stream, mode)) {
    // What the stream holds goes first, so that the order stays.
    std::fflush(stream);
    const std::wstring wide = WideFromUtf8(utf8) + L"\r\n";
    std::wstring_view rest(wide);
    while (!rest.empty()) {
      DWORD written = 0;
      const DWORD chunk = static_cast<DWORD>(std::min<size_t>(rest.size(), 16384));
      if (!WriteConsoleW(console, rest.data(), chunk, &written, nullptr) || written == 0) return;
      rest.remove_prefix(written);
    }
    return;
  }
  std::string bytes = code_page.Encoded(utf8);
  bytes.append("\r\n");
  std::fwrite(bytes.data(), 1, bytes.size(), stream);
}

TerminalEscapes::TerminalEscapes(std::FILE* stream) {
  DWORD mode = 0;
  HANDLE console = ConsoleOf(stream, mode);
  if (console == nullptr) return;
  if (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) {
    on_ = true;
    return;
  }
  if (SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING)) {
    on_ = true;
    console_ = console;
    old_mode_ = mode;
  }
}

TerminalEscapes::~TerminalEscapes() {
  if (console_ != nullptr) SetConsoleMode(static_cast<HANDLE>(console_), old_mode_);
}

}  // namespace brenok
