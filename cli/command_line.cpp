/*
 * Turns the program's arguments into a ReportRequest, or into the text of the first usage error
 * met. A constant table ties each option's names and help lines to a setter, so that the reading
 * of arguments and the help text work from the same entries. ParseCommandLine walks the arguments
 * once, keeps the files in their order and hands each option to ReadOption, which finds the table
 * entry, fetches the value and calls the setter. A setter reports failure by a non-empty string
 * and leaves the request as it was. Checks that span several options wait until all arguments are
 * read, so options may come in any order.
 */
#include "cli/command_line.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

#include "analysis/text_rules.h"
#include "app/version.h"
#include "platform/ascii_text.h"
#include "report/output_targets.h"

namespace brenok {
namespace {

// "c, h" gives C and H: the blanks around each entry are not part of it.
std::vector<std::string> UpperCaseList(std::string_view text) {
  std::vector<std::string> entries = SplitAtCommas(text);
  for (std::string& entry : entries) entry = UpperCase(TrimBlanks(entry));
  return entries;
}

// Each option's setter: stores the value (none for a flag) into the
// request; the error text when the value is not acceptable.
using Apply = std::string (*)(const std::string& value, ReportRequest& request);

// The field is a template argument, so each use gives a plain function that fits the Apply pointer
// of the table. The value is ignored: ReadOption passes an empty one for a flag.
template <bool Options::*kFlag>
std::string SetFlag(const std::string&, ReportRequest& request) {
  request.options.*kFlag = true;
  return {};
}

template <std::string Options::*kField>
std::string SetOptionText(const std::string& value, ReportRequest& request) {
  request.options.*kField = value;
  return {};
}

// The list replaces the default endings that ParseCommandLine put in and does not add to them:
// after "--c-ext .c" the ending .H is no longer among them.
template <std::vector<std::string> Options::*kList>
std::string SetEndings(const std::string& value, ReportRequest& request) {
  request.options.*kList = UpperCaseList(value);
  return {};
}

// Any action but kReport makes ParseCommandLine return right after the option that set it.
template <ReportRequest::Action kAction>
std::string SetAction(const std::string&, ReportRequest& request) {
  request.action = kAction;
  return {};
}

std::string SetStdinName(const std::string& value, ReportRequest& request) {
  request.stdin_name = value;
  return {};
}

std::string ApplyTarget(const std::string& value, ReportRequest& request) {
  const std::optional<OutputTarget> target = TargetOfOption(value);
  if (!target) return "unknown target '" + value + "' (use text, clip, www or wwwx)";
  request.options.Out = *target;
  return {};
}

std::string ApplyTab(const std::string& value, ReportRequest& request) {
  int tab = -1;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), tab);
  // from_chars stops at the first character that is no digit, so the test of `end` refuses "4x";
  // an empty value or one too large for int sets `error`. "-1" does parse, since int is signed,
  // and is refused by the range.
  if (error != std::errc() || end != value.data() + value.size() || tab < 0 || tab > kMaxTabWidth) {
    return "--tab takes a number from 0 to " + std::to_string(kMaxTabWidth) + ", not '" + value +
           "'";
  }
  request.options.Tab = tab;
  return {};
}

std::string ApplyEncoding(const std::string& value, ReportRequest& request) {
  // An empty name is refused because an empty `encoding` in the request already means the system's
  // code page.
  if (value.empty()) return "--encoding needs a name";
  request.encoding = value;
  return {};
}

std::string ApplyLanguage(const std::string& value, ReportRequest& request) {
  if (value == "c") {
    request.stdin_java = false;
  } else if (value == "java") {
    request.stdin_java = true;
  } else {
    return "unknown language '" + value + "' (use c or java)";
  }
  return {};
}

std::string ApplyAnalysis(const std::string& value, ReportRequest& request) {
  if (value == "precise") {
    request.options.Analysis = AnalysisKind::kPrecise;
  } else if (value == "classic") {
    request.options.Analysis = AnalysisKind::kClassic;
  } else {
    return "--analysis takes precise or classic, not '" + value + "'";
  }
  return {};
}

std::string ApplyLineEnds(const std::string& value, ReportRequest& request) {
  if (value != "crlf" && value != "lf") return "--line-ends takes crlf or lf, not '" + value + "'";
  // Only "crlf" and "lf" get this far, so one comparison settles the choice.
  request.lf_line_ends = value == "lf";
  return {};
}

std::string ApplyJobs(const std::string& value, ReportRequest& request) {
  constexpr unsigned kMostJobs = 256;
  unsigned jobs = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), jobs);
  // For an unsigned number from_chars takes no minus sign, so "-1" is an error and does not wrap
  // round to a huge count. "0" is refused by the range: in the request 0 stands for the number of
  // processors, which is had by leaving the option out.
  if (error != std::errc() || end != value.data() + value.size() || jobs < 1 || jobs > kMostJobs) {
    return "--jobs takes a number from 1 to " + std::to_string(kMostJobs) + ", not '" + value + "'";
  }
  request.jobs = jobs;
  return {};
}

std::string SetTakeOver(const std::string&, ReportRequest& request) {
  request.take_over = true;
  return {};
}

std::string SetNoCrossReferences(const std::string&, ReportRequest& request) {
  request.cross_references = false;
  return {};
}

std::string ApplyOutput(const std::string& value, ReportRequest& request) {
  // An empty folder name would read as "no folder given", which sends the report to standard
  // output.
  if (value.empty()) return "--output needs a folder";
  request.output_dir = value;
  return {};
}

// Decides in ReadOption whether a value is fetched. There kAction is treated just like kFlag; the
// reading ends because the setter changed the request's action, so an entry of this kind needs a
// setter that does so.
enum class Kind {
  kFlag,    // takes no value
  kValue,   // "--name value" or "--name=value"
  kAction,  // takes no value and ends the reading: nothing else is done
};

// The views point at string literals, which lets the whole table be a constant and keeps every
// view valid for the length of the run.
struct OptionEntry {
  std::string_view name;
  std::string_view short_name;  // "-t", or empty
  Kind kind;
  std::string_view value_name;  // in --help
  std::string_view help;        // its lines in --help, separated by '\n'
  Apply apply;
};

// Every option, in the order --help lists them.
constexpr std::array kOptions = {
    OptionEntry{"--target", "-t", Kind::kValue, "text|clip|www|wwwx",
                "report form (default text): text file,\n"
                "clipboard text, HTML with every level open, HTML\n"
                "whose levels open and close when clicked",
                ApplyTarget},
    OptionEntry{"--frame", "", Kind::kFlag, "",
                "HTML as a page set: index in a left frame (needs\n"
                "--output)",
                SetFlag<&Options::Frame>},
    OptionEntry{"--comment", "", Kind::kFlag, "", "colour comments in HTML reports",
                SetFlag<&Options::Comment>},
    OptionEntry{"--sort", "", Kind::kFlag, "", "sort the function index by name",
                SetFlag<&Options::LSort>},
    OptionEntry{"--analysis", "", Kind::kValue, "precise|classic",
                "precise (default): the languages'\n"
                "lexing, functions at any depth; classic: lines alone",
                ApplyAnalysis},
    OptionEntry{"--ifdef", "", Kind::kValue, "SYMBOL",
                "the one symbol taken as defined (default WIN32); every\n"
                "other conditional branch is followed as if both sides\n"
                "were code, unlike a compiler's -D",
                SetOptionText<&Options::Ifdef>},
    OptionEntry{"--tab", "", Kind::kValue, "N", "blanks that replace each tab, 0 to 99 (default 2)",
                ApplyTab},
    OptionEntry{"--encoding", "", Kind::kValue, "NAME",
                "code page of sources and reports, such as CP932\n"
                "or UTF-8 (default: the system's); auto reads each\n"
                "source in UTF-8 when it is valid UTF-8, else in\n"
                "CP932 when it is valid CP932, else in the system's,\n"
                "and writes the reports in the system's",
                ApplyEncoding},
    OptionEntry{"--c-ext", "", Kind::kValue, "LIST",
                "file endings taken as C/C++ (default\n.c,.h,.cc,.cpp,.cxx,.hh,.hpp,.hxx)",
                SetEndings<&Options::C>},
    OptionEntry{"--java-ext", "", Kind::kValue, "LIST",
                "file endings taken as Java (default .java)", SetEndings<&Options::JAVA>},
    OptionEntry{"--output", "-o", Kind::kValue, "DIR",
                "write each report into DIR and print its path;\n"
                "without it the report goes to standard output",
                ApplyOutput},
    OptionEntry{"--line-ends", "", Kind::kValue, "crlf|lf",
                "line ends of the reports (default crlf)", ApplyLineEnds},
    OptionEntry{"--jobs", "-j", Kind::kValue, "N",
                "with a folder: files reported at once (default: the\n"
                "number of processors); the output is the same for any N",
                ApplyJobs},
    OptionEntry{"--take-over", "", Kind::kFlag, "",
                "with a folder: rebuild the project report in an output\n"
                "folder whose manifest is damaged, removing only the\n"
                "pages the manifest still shows to be brenok-report's",
                SetTakeOver},
    OptionEntry{"--no-xref", "", Kind::kFlag, "",
                "with a folder: no cross-references (by default the\n"
                "HTML pages of the precise analysis link each use to\n"
                "its definition and each definition to its uses, and\n"
                "the project page searches the names)",
                SetNoCrossReferences},
    OptionEntry{"--lang", "", Kind::kValue, "c|java",
                "language of the source read from standard input\n"
                "(\"-\"), default c",
                ApplyLanguage},
    OptionEntry{"--name", "", Kind::kValue, "NAME",
                "the file name shown for standard input (default \"-\")", SetStdinName},
    OptionEntry{"--help", "-h", Kind::kAction, "", "show this help and end",
                SetAction<ReportRequest::Action::kHelp>},
    OptionEntry{"--version", "-V", Kind::kAction, "", "show the version and end",
                SetAction<ReportRequest::Action::kVersion>},
};

// Names must match in full: "--tar" does not find "--target". The pointer leads into the constant
// table, so it stays valid; null means that no entry has the name.
const OptionEntry* OptionNamed(std::string_view name) {
  for (const OptionEntry& option : kOptions) {
    if (option.name == name || (!option.short_name.empty() && option.short_name == name)) {
      return &option;
    }
  }
  return nullptr;
}

// The options' part of --help: each option with its short name and value
// name, its lines in a column.
std::string OptionsHelp() {
  constexpr size_t kHelpColumn = 26;
  std::string text;
  for (const OptionEntry& option : kOptions) {
    // Both forms are six characters wide, so the long names line up whether or not there is a
    // short one.
    std::string line =
        option.short_name.empty() ? "      " : "  " + std::string(option.short_name) + ", ";
    line += option.name;
    if (!option.value_name.empty()) {
      line.push_back(' ');
      line.append(option.value_name);
    }
    // Pads to the help column but keeps at least two blanks after a long name. "  -o, --output
    // DIR" has 18 characters and grows to 26; the --target line has 33, so its first help line
    // starts at 35 and the next ones at 26.
    line.resize(std::max(line.size() + 2, kHelpColumn), ' ');
    std::string_view help = option.help;
    for (size_t end; (end = help.find('\n')) != std::string_view::npos;) {
      text += line + std::string(help.substr(0, end)) + "\n";
      // Only the first help line stands beside the option's name; those after it get blanks up to
      // the column.
      line.assign(kHelpColumn, ' ');
      help.remove_prefix(end + 1);
    }
    text += line + std::string(help) + "\n";
  }
  return text;
}

// Reads the option `arg` (and the value after it when it takes one) into
// `request`. Returns the error text when the usage is wrong.
std::string ReadOption(const std::string& arg, const std::vector<std::string>& args, size_t& i,
                       ReportRequest& request) {
  // "-o DIR" and "-oDIR"; "--name value" and "--name=value".
  const bool is_short = arg[1] != '-';
  // `equals` is where the name ends when a value is attached, and npos when none is. "-oDIR" is
  // cut at 2, into "-o" and "DIR"; "--tab=4" is cut at 5, and its value starts one further on,
  // past the sign.
  const size_t equals = is_short ? (arg.size() > 2 ? 2 : std::string::npos) : arg.find('=');
  const std::string name = arg.substr(0, equals);
  const OptionEntry* option = OptionNamed(name);
  // Short flags cannot be joined: "-hV" finds -h, which takes no value, so the whole argument is
  // called unknown. A long flag with a value, such as "--sort=x", gets its own message below.
  if (option == nullptr ||
      (is_short && equals != std::string::npos && option->kind != Kind::kValue)) {
    return "unknown option '" + (is_short ? arg : name) + "'";
  }
  if (option->kind != Kind::kValue) {
    if (equals != std::string::npos) return name + " takes no value";
    return option->apply({}, request);
  }
  std::string value;
  if (equals != std::string::npos) {
    // "--name=" gives an empty value, which is not a missing one: it goes to the setter, and
    // --output and --encoding refuse it while --name stores it.
    value = arg.substr(is_short ? equals : equals + 1);
  } else if (i + 1 < args.size()) {
    // Moves the caller's index on, or the loop would read the value again as an argument of its
    // own. The value is taken whatever it looks like: "-o --sort" names the folder "--sort".
    value = args[++i];
  } else {
    return name + " needs a value";
  }
  return option->apply(value, request);
}

// The checks that concern the options together.
std::string CheckRequest(const ReportRequest& request) {
  if (request.files.empty()) return "no source file given";
  if (request.options.Frame && PlainFor(request.options.Out)) {
    return "--frame makes HTML page sets: use it with --target www or wwwx";
  }
  if (request.options.Frame && !PlainFor(request.options.Out) && request.output_dir.empty()) {
    return "a page set (--frame) is three files: name a folder with --output";
  }
  return {};
}

}  // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  ReportRequest request;
  // Set before any argument is read, so that --c-ext, --java-ext and --analysis can override them.
  request.options.C = kCommandLineCEndings;
  request.options.JAVA = kCommandLineJavaEndings;
  request.options.Analysis = AnalysisKind::kPrecise;
  bool options_end = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // The length test makes a lone "-" a file, and an empty argument too. It also guarantees the
    // second character that ReadOption looks at. After "--" everything is a file, even another
    // "--".
    if (options_end || arg.size() < 2 || arg[0] != '-') {
      request.files.push_back(arg);
      continue;
    }
    if (arg == "--") {
      options_end = true;
      continue;
    }
    if (std::string error = ReadOption(arg, args, i, request); !error.empty()) {
      return {std::nullopt, error};
    }
    // Leaves before CheckRequest, so --help and --version need no file. Arguments after them are
    // not looked at, but a wrong option before them still gives its error.
    if (request.action != ReportRequest::Action::kReport) return {std::move(request), {}};
  }
  if (std::string error = CheckRequest(request); !error.empty()) return {std::nullopt, error};
  return {std::move(request), {}};
}

// The options' part follows the table by itself; the paragraphs around it are fixed text and must
// be kept in step by hand when the behaviour or the exit statuses change.
std::string HelpText() {
  return "Usage: brenok-report [options] FILE|FOLDER...\n"
         "Writes the block-structure report of each C, C++ or Java source FILE;\n"
         "\"-\" reads one source from standard input.\n"
         "\n" +
         OptionsHelp() +
         "\n"
         "In DIR a report of src/x.c is x.c.txt or x.c.htm; a page set is x.c.htm (the\n"
         "frameset), x.c.index.htm and x.c.source.htm. A name that is taken gets -2, -3 ...\n"
         "after the source name (x.c-2.htm): no file is ever replaced.\n"
         "\n"
         "A FOLDER is walked for the files of the registered endings (hidden folders and\n"
         "links to folders left out) and needs --output DIR: each report goes to its\n"
         "path below DIR (src/x.c gives DIR/src/x.c.htm), with the project page\n"
         "DIR/index.htm (index.txt for text and clip) listing every file and function.\n"
         "A DIR that holds other files is refused; one that holds a project report is\n"
         "brought up to date, rewriting only the reports of changed files.\n"
         "\n"
         "Messages are in English, except the two that the desktop program shows, which\n"
         "stay in its Japanese: files refused for their ending, and files that could\n"
         "not be read. Each is followed by the paths, one per line.\n"
         "\n"
         "Exit status: 0 when every file was reported, 1 when a file was refused, could\n"
         "not be read or its report not written, 2 for wrong usage.\n";
}

// BRENOK_VERSION has to be a string literal, since it is joined to the text before it at compile
// time.
std::string VersionText() { return "brenok-report " BRENOK_VERSION; }

}  // namespace brenok
