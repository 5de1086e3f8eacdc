#ifndef BRENOK_APP_COMMAND_LINE_TEXT_H_
#define BRENOK_APP_COMMAND_LINE_TEXT_H_

#include <string_view>

namespace brenok {

// The command-line text of a Windows program (GetCommandLineW) holds the
// program's own path first, in quotation marks when it has blanks. This is
// the text after that path and the blanks or tabs that follow it: what
// SplitCommandLine turns into the program's files.
std::string_view CommandLineAfterProgram(std::string_view command_line);

}  // namespace brenok

#endif  // BRENOK_APP_COMMAND_LINE_TEXT_H_
