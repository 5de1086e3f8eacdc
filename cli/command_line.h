#ifndef BRENOK_CLI_COMMAND_LINE_H_
#define BRENOK_CLI_COMMAND_LINE_H_

#include <optional>
#include <string>
#include <vector>

#include "analysis/options.h"

namespace brenok {

// The file endings brenok-report takes by default: the C and C++ sources
// and headers people have, and Java; with the dot, so that a name merely
// ending in the letters ("gen_kheaders.sh") is not taken. The desktop
// program keeps its own defaults.
inline const std::vector<std::string> kCommandLineCEndings = {".C",   ".H",  ".CC",  ".CPP",
                                                              ".CXX", ".HH", ".HPP", ".HXX"};
inline const std::vector<std::string> kCommandLineJavaEndings = {".JAVA"};

// What one run of brenok-report is asked to do.
struct ReportRequest {
  enum class Action { kReport, kHelp, kVersion };
  Action action = Action::kReport;
  // Out, Frame, Comment, LSort, Ifdef, Tab, C, JAVA and Analysis as the
  // options set them (C and JAVA by default the endings above, Analysis
  // precise unless --analysis says classic); the rest keeps the defaults.
  Options options;
  std::string encoding;            // code page of sources and reports; empty: the system's
  std::string output_dir;          // empty: standard output
  std::vector<std::string> files;  // "-": standard input
  bool stdin_java = false;         // the language of standard input: Java, else C
  std::string stdin_name = "-";    // the file name shown for standard input
  bool lf_line_ends = false;       // lines of the reports end in LF, not CR LF
  unsigned jobs = 0;               // files of a project report at once; 0: the processors
  // A project report's folder whose manifest is damaged is taken over: its
  // report is rebuilt there.
  bool take_over = false;
  // A project report in an HTML form with the precise analysis gets its
  // cross-references unless --no-xref says otherwise.
  bool cross_references = true;
};

// The outcome of reading the arguments: a request, or the reason why the
// usage is wrong.
struct ParsedCommandLine {
  std::optional<ReportRequest> request;
  std::string error;
};

// Reads the arguments after the program name. Options may come before,
// between and after the files; "--name value" and "--name=value" both
// work, and "-o DIR" and "-oDIR" for the short forms; "--" ends the
// options; a lone "-" is standard input. A page set (--frame with an HTML target)
// needs --output, and --frame needs an HTML target. Extension lists are
// upper-cased entry by entry, as the extension dialog of the desktop program
// stores them, without the blanks around each entry.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

// The text of --help.
std::string HelpText();
// The text of --version: "brenok-report 1.4.2".
std::string VersionText();

}  // namespace brenok

#endif  // BRENOK_CLI_COMMAND_LINE_H_
