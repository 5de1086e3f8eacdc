#ifndef BRENOK_CLI_CONSOLE_H_
#define BRENOK_CLI_CONSOLE_H_

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/code_page.h"

namespace brenok {

// What brenok-report needs of the console it runs in.

// The arguments after the program name, as UTF-8 (on Windows taken from
// the wide command line, so that any file name survives, and split as the
// desktop program splits its files).
std::vector<std::string> ProgramArguments(int argc, char** argv);

// True when standard output or standard error is a terminal (a console
// window).
bool StandardOutputIsTerminal();
bool StandardErrorIsTerminal();

// Makes the standard streams carry source, report and message bytes
// unchanged (no line-end translation on Windows: the messages write their
// own line ends, WriteUserLine).
void UseBinaryStandardStreams();

// Writes the UTF-8 line `utf8` and a line end to `stream`, for a person or a
// script to read. On Windows: on a console as wide text (WriteConsoleW), so
// the console shows it in its own characters; elsewhere in `code_page` (the
// system's ANSI code page) with CR LF. On POSIX in `code_page` with LF.
void WriteUserLine(std::FILE* stream, std::string_view utf8, CodePage& code_page);

// Escape sequences such as "\033[K" on the terminal behind a stream, for
// the object's lifetime. On Windows the console's virtual-terminal
// processing is turned on where it is off, and put back as it was at the
// end, so that the console is left as the program found it.
class TerminalEscapes {
 public:
  explicit TerminalEscapes(std::FILE* stream);
  ~TerminalEscapes();
  TerminalEscapes(const TerminalEscapes&) = delete;
  TerminalEscapes& operator=(const TerminalEscapes&) = delete;

  // True when the terminal reads them (false for what is no terminal, and
  // for a console that cannot be switched).
  bool on() const { return on_; }

 private:
  // The console to put back, if one was switched, and its mode before
  // (Windows only).
  [[maybe_unused]] void* console_ = nullptr;
  [[maybe_unused]] unsigned long old_mode_ = 0;
  bool on_ = false;
};

}  // namespace brenok

#endif  // BRENOK_CLI_CONSOLE_H_
