/*
 * Serves the console functions on POSIX with arguments and streams as they come and isatty as the
 * only terminal test.
 */
#include <unistd.h>

#include "cli/console.h"

namespace brenok {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  // With argc 0 both ends are argv, so the list is empty, not a reversed range.
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

bool StandardOutputIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

void UseBinaryStandardStreams() {}

void WriteUserLine(std::FILE* stream, std::string_view utf8, CodePage& code_page) {
  std::string bytes = code_page.Encoded(utf8);
  bytes.push_back('\n');
  std::fwrite(bytes.data(), 1, bytes.size(), stream);
}

TerminalEscapes::TerminalEscapes(std::FILE* stream) : on_(isatty(fileno(stream)) == 1) {}

TerminalEscapes::~TerminalEscapes() = default;

}  // namespace brenok
