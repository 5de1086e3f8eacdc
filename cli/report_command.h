#ifndef BRENOK_CLI_REPORT_COMMAND_H_
#define BRENOK_CLI_REPORT_COMMAND_H_

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "analysis/analyser.h"
#include "cli/terminal_progress.h"
#include "platform/clock.h"
#include "platform/file_system.h"

namespace brenok {

// The streams and facts of the environment that brenok-report runs in.
// See CommandEnvironment::settled_after.
inline constexpr std::chrono::seconds kSettledAfter{10};

struct CommandEnvironment {
  std::FILE* in = stdin;  // the source of the file argument "-"
  std::FILE* out = stdout;
  std::FILE* err = stderr;
  bool err_is_terminal = false;
  // True when that terminal reads escape sequences (TerminalEscapes);
  // without them the progress line is redrawn and erased with blanks.
  bool err_takes_escapes = true;
  // True when `out` is a terminal: reports written there hide the progress.
  bool out_is_terminal = false;
  // Times the progress line; not owned.
  Clock* clock = nullptr;
  // The files of --output; must be set when a run may write into a folder.
  FileSystem* files = nullptr;
  // The largest report made; a file whose report would pass it is listed
  // with the reason "report too large".
  size_t max_report_bytes = kMaxReportBytes;
  // How long before a project report's run a source must have been
  // written last for its record to spare the next update from reading it:
  // longer than the ticks of any file system's times, and than the clocks
  // of a file server and this machine may differ.
  std::chrono::seconds settled_after = kSettledAfter;
};

// Exit statuses.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitSomeFilesFailed = 1;
inline constexpr int kExitUsage = 2;

// Runs brenok-report with the arguments after the program name: the batch
// of the desktop program's intake over the files in order (the extension
// test, the analysis and the report of the chosen form), into the --output
// folder or onto `out`. After the batch,
// one message on `err` for refused files and one for unreadable files,
// each followed by their paths one per line, as the desktop program shows
// them; files whose report could not be written are listed the same way.
// Returns kExitSuccess, kExitSomeFilesFailed or kExitUsage.
int RunReportCommand(const std::vector<std::string>& args, CommandEnvironment& environment);

}  // namespace brenok

#endif  // BRENOK_CLI_REPORT_COMMAND_H_
