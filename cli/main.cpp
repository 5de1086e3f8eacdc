// brenok-report: the block-structure reports of C, C++ and Java sources
// from the command line. See `brenok-report --help`.

#include "cli/console.h"
#include "cli/report_command.h"

int main(int argc, char** argv) {
  brenok::UseBinaryStandardOutput();
  brenok::CommandEnvironment environment;
  environment.out_is_terminal = brenok::StandardOutputIsTerminal();
  environment.err_is_terminal = brenok::StandardErrorIsTerminal();
  return brenok::RunReportCommand(brenok::ProgramArguments(argc, argv), environment);
}
