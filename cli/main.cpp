// brenok-report: the block-structure reports of C, C++ and Java sources
// from the command line. See `brenok-report --help`.

#ifdef _WIN32
#include <io.h>
#define isatty _isatty
#define STDERR_FILENO 2
#else
#include <unistd.h>
#endif

#include <string>
#include <vector>

#include "cli/report_command.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  brenok::CommandEnvironment environment;
  environment.err_is_terminal = isatty(STDERR_FILENO) == 1;
  return brenok::RunReportCommand(args, environment);
}
