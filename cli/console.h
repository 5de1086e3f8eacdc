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

// Why the source file `path` could not be read: the system's reason for
// the failed open, "not a regular file", or "read error" when it opens.
std::string SourceReadFailure(const std::string& path);

// Makes the standard streams carry source, report and message bytes
// unchanged (no line-end translation on Windows: the messages write their
// own line ends, WriteUserLine).
void UseBinaryStandardStreams();

// Writes the UTF-8 line `utf8` and a line end to `stream`, for a person or a
// script to read. On Windows: on a console as wide text (WriteConsoleW), so
// the console shows it in its own characters; elsewhere in `code_page` (the
// system's ANSI code page) with CR LF. On POSIX in `code_page` with LF.
void WriteUserLine(std::FILE* stream, std::string_view utf8, CodePage& code_page);

// True when the terminal behind `stream` reads escape sequences such as
// "\033[K". On Windows the console's virtual-terminal processing is turned on
// where it is off; false when it cannot be.
bool TerminalTakesEscapes(std::FILE* stream);

}  // namespace brenok

#endif  // BRENOK_CLI_CONSOLE_H_
