#ifndef BRENOK_CLI_PROJECT_REPORT_H_
#define BRENOK_CLI_PROJECT_REPORT_H_

#include <string>

#include "cli/command_environment.h"
#include "cli/command_line.h"
#include "project/project_run.h"

namespace brenok {

// The project report asked for by `request`, whose code page is `encoding`
// (the name the options show when the request names none).
ProjectRequest ProjectRequestFor(const ReportRequest& request, const std::string& encoding);

// Writes the project report of `request` (see PlanProject and RunProject):
// walks the trees, writes each source's report below the folder and the
// project page "index.htm" ("index.txt" for the text and clipboard forms).
// A folder that exists, is not empty and holds no project report is refused
// (status kExitUsage) and left as it is; one that holds a project report is
// brought up to date: a source's report is kept when its record in the
// folder was made with the same options and is complete, its pages are
// there at the sizes recorded, its function list can be read back, and the
// source has the recorded size and modification time and either the
// recorded change stamp or the recorded content hash; other reports are
// written anew, and those of vanished sources are removed. Shows the
// progress on a terminal, then the problems and a summary line on `err`,
// and the project page's path on `out`. Returns kExitSuccess,
// kExitSomeFilesFailed or kExitUsage.
int RunProjectReport(const ProjectRequest& request, CommandEnvironment& environment);

}  // namespace brenok

#endif  // BRENOK_CLI_PROJECT_REPORT_H_
