// brenok-report: the block-structure reports of C, C++ and Java sources
// from the command line. See `brenok-report --help`.

#include <memory>

#include "cli/console.h"
#include "cli/report_command.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/run_lock.h"

// The system's file system, run locks and clock are owned here, and the environment carries plain
// pointers to them, so they must stay alive until RunReportCommand returns. Its result becomes the
// exit status.
int main(int argc, char** argv) {
  // Comes before anything is written, so that page bytes reach standard output unchanged, line
  // ends included.
  brenok::UseBinaryStandardStreams();
  const std::unique_ptr<brenok::FileSystem> files = brenok::MakeSystemFileSystem();
  brenok::CommandEnvironment environment;
  const std::unique_ptr<brenok::Clock> clock = brenok::MakeSystemClock();
  environment.files = files.get();
  const std::unique_ptr<brenok::RunLocks> locks = brenok::MakeSystemRunLocks();
  environment.locks = locks.get();
  environment.clock = clock.get();
  environment.out_is_terminal = brenok::StandardOutputIsTerminal();
  environment.err_is_terminal = brenok::StandardErrorIsTerminal();
  const brenok::TerminalEscapes escapes(stderr);
  environment.err_takes_escapes = escapes.on();
  return brenok::RunReportCommand(brenok::ProgramArguments(argc, argv), environment);
}
