#ifndef BRENOK_CLI_COMMAND_ENVIRONMENT_H_
#define BRENOK_CLI_COMMAND_ENVIRONMENT_H_

#include <chrono>
#include <cstddef>
#include <cstdio>

#include "analysis/analyser.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/run_lock.h"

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
  // The files the run reads and writes; must be set.
  FileSystem* files = nullptr;
  // The locks that keep a second run off a project report's folder while
  // one writes there; none: runs are not kept apart. Not owned.
  RunLocks* locks = nullptr;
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

}  // namespace brenok

#endif  // BRENOK_CLI_COMMAND_ENVIRONMENT_H_
