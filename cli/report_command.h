#ifndef BRENOK_CLI_REPORT_COMMAND_H_
#define BRENOK_CLI_REPORT_COMMAND_H_

#include <string>
#include <vector>

#include "cli/command_environment.h"

namespace brenok {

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
