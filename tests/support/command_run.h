#ifndef BRENOK_TESTS_SUPPORT_COMMAND_RUN_H_
#define BRENOK_TESTS_SUPPORT_COMMAND_RUN_H_

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "analysis/analyser.h"
#include "cli/report_command.h"
#include "platform/file_system.h"

namespace brenok::testing {

// The line end of the lines brenok-report writes for people to read (its
// messages and the paths it prints) where they do not go to a console.
#ifdef _WIN32
inline constexpr char kUserLineEnd[] = "\r\n";
#else
inline constexpr char kUserLineEnd[] = "\n";
#endif

// One run of brenok-report's command with its output and messages caught;
// `err` with its line ends as "\n" (kUserLineEnd).
struct CommandRun {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the command on `file_system` (default: the system's files).
// `terminal` and `out_terminal` say whether standard error and standard
// output are taken for terminals; the clock moves a second at every look,
// so that progress shows. Standard output goes to `out` when one is given
// (and is then not caught). Standard input holds `input`; reports may take
// `max_report_bytes`; a project report takes sources as settled
// `settled_after` their last change.
CommandRun RunCommand(const std::vector<std::string>& args, bool terminal = false,
                      bool out_terminal = false, FileSystem* file_system = nullptr,
                      std::FILE* out = nullptr, const std::string& input = "",
                      size_t max_report_bytes = kMaxReportBytes,
                      std::chrono::seconds settled_after = kSettledAfter);

}  // namespace brenok::testing

#endif  // BRENOK_TESTS_SUPPORT_COMMAND_RUN_H_
