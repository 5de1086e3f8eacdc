#ifndef BRENOK_CLI_PROJECT_REPORT_H_
#define BRENOK_CLI_PROJECT_REPORT_H_

#include <string>
#include <string_view>
#include <vector>

#include "analysis/options.h"
#include "cli/command_environment.h"
#include "cli/command_line.h"

namespace brenok {

// What a project report is asked to do: the reports of every source of the
// trees named in `paths`, and the project page, in `output_dir`.
struct ProjectRequest {
  // Out, Frame, Comment, LSort, Ifdef, Tab, C and JAVA as for single files.
  Options options;
  std::string encoding;  // code page name, or "auto"; empty: the system's
  std::string_view line_end = "\r\n";
  std::string output_dir;
  std::vector<std::string> paths;  // folders and files, in their order
  // The options as the project page shows them and as an update compares
  // them with those of the reports already in the folder.
  std::string options_text;
  unsigned jobs = 1;  // files analysed and written at once, at least 1
};

// The project report asked for by `request`, whose code page is `encoding`
// (the name the options show when the request names none).
ProjectRequest ProjectRequestFor(const ReportRequest& request, const std::string& encoding);

// Writes the project report: walks the trees (see WalkSourceTree), writes
// each source's report at its path below the folder, byte for byte the
// report brenok-report writes for that file alone, and the project page
// "index.htm" ("index.txt" for the text and clipboard forms). A folder
// that exists, is not empty and holds no project report is refused (status
// kExitUsage) and left as it is; one that holds a project report is brought
// up to date: reports of sources whose size, modification time and content
// hash are those recorded, made with the same options, are kept; others are
// rewritten; those of vanished sources are removed. Nothing outside the
// folder is written or removed. The output is the same for any number of
// jobs. Tells `environment` the progress, the problems and a summary line.
// Returns kExitSuccess, kExitSomeFilesFailed or kExitUsage.
int RunProjectReport(const ProjectRequest& request, CommandEnvironment& environment);

}  // namespace brenok

#endif  // BRENOK_CLI_PROJECT_REPORT_H_
