#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "cli/console.h"
#include "platform/system_error.h"

namespace brenok {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

std::string SourceReadFailure(const std::string& path) {
  // Opened as the analysis opens it: a FIFO does not make this wait.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return SystemErrorText(errno);
  struct stat st;
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  ::close(fd);
  return regular ? "read error" : "not a regular file";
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
