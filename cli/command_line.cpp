#include "cli/command_line.h"

#include <charconv>
#include <string_view>

#include "analysis/text_rules.h"

namespace brenok {
namespace {

// The widest tab accepted: each tab of the source becomes this many blanks.

std::vector<std::string> UpperCaseList(std::string_view text) {
  std::vector<std::string> entries = SplitAtCommas(text);
  for (std::string& entry : entries) entry = UpperCase(entry);
  return entries;
}

std::optional<OutputTarget> TargetNamed(std::string_view name) {
  if (name == "text") return OutputTarget::TEXT;
  if (name == "clip") return OutputTarget::CLIP;
  if (name == "www") return OutputTarget::WWW;
  if (name == "wwwx") return OutputTarget::WWWX;
  return std::nullopt;
}

// Stores the value of option `name` into `request`; the error text when
// the value is not acceptable.
std::string ApplyValue(std::string_view name, const std::string& value, ReportRequest& request) {
  Options& options = request.options;
  if (name == "--target") {
    const std::optional<OutputTarget> target = TargetNamed(value);
    if (!target) return "unknown target '" + value + "' (use text, clip, www or wwwx)";
    options.Out = *target;
  } else if (name == "--ifdef") {
    options.Ifdef = value;
  } else if (name == "--tab") {
    int tab = -1;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), tab);
    if (error != std::errc() || end != value.data() + value.size() || tab < 0 ||
        tab > kMaxTabWidth) {
      return "--tab takes a number from 0 to " + std::to_string(kMaxTabWidth) + ", not '" + value +
             "'";
    }
    options.Tab = tab;
  } else if (name == "--encoding") {
    if (value.empty()) return "--encoding needs a name";
    request.encoding = value;
  } else if (name == "--c-ext") {
    options.C = UpperCaseList(value);
  } else if (name == "--java-ext") {
    options.JAVA = UpperCaseList(value);
  } else {  // --output
    if (value.empty()) return "--output needs a folder";
    request.output_dir = value;
  }
  return {};
}

bool TakesValue(std::string_view name) {
  for (std::string_view option :
       {"--target", "--ifdef", "--tab", "--encoding", "--c-ext", "--java-ext", "--output"}) {
    if (name == option) return true;
  }
  return false;
}

}  // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  ReportRequest request;
  bool options_end = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (options_end || arg.size() < 2 || arg[0] != '-') {
      request.files.push_back(arg);
      continue;
    }
    if (arg == "--") {
      options_end = true;
      continue;
    }
    const size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    if (name == "--help" || name == "--version") {
      if (equals != std::string::npos) return {std::nullopt, name + " takes no value"};
      request.action =
          name == "--help" ? ReportRequest::Action::kHelp : ReportRequest::Action::kVersion;
      return {std::move(request), {}};
    }
    if (name == "--frame" || name == "--comment" || name == "--sort") {
      if (equals != std::string::npos) return {std::nullopt, name + " takes no value"};
      bool& flag = name == "--frame"     ? request.options.Frame
                   : name == "--comment" ? request.options.Comment
                                         : request.options.LSort;
      flag = true;
      continue;
    }
    if (!TakesValue(name)) return {std::nullopt, "unknown option '" + name + "'"};
    std::string value;
    if (equals != std::string::npos) {
      value = arg.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      value = args[++i];
    } else {
      return {std::nullopt, name + " needs a value"};
    }
    if (std::string error = ApplyValue(name, value, request); !error.empty()) {
      return {std::nullopt, error};
    }
  }
  if (request.files.empty()) return {std::nullopt, "no source file given"};
  if (request.options.Frame && PlainFor(request.options.Out) == 0 && request.output_dir.empty()) {
    return {std::nullopt, "a page set (--frame) is three files: name a folder with --output"};
  }
  return {std::move(request), {}};
}

std::string HelpText() {
  return "Usage: brenok-report [options] FILE...\n"
         "Writes the block-structure report of each C, C++ or Java source FILE.\n"
         "\n"
         "  --target text|clip|www|wwwx  report form (default text): text file, clipboard\n"
         "                      text, HTML with every level open, HTML whose levels open\n"
         "                      and close when clicked\n"
         "  --frame             HTML as a page set: index in a left frame (needs --output)\n"
         "  --comment           colour comments in HTML reports\n"
         "  --sort              sort the function index by name\n"
         "  --ifdef SYMBOL      the conditional-compilation symbol taken as defined\n"
         "                      (default WIN32)\n"
         "  --tab N             blanks that replace each tab, 0 to 99 (default 2)\n"
         "  --encoding NAME     code page of sources and reports, such as CP932 or UTF-8\n"
         "                      (default: the system's)\n"
         "  --c-ext LIST        file endings taken as C/C++ (default C,CPP)\n"
         "  --java-ext LIST     file endings taken as Java (default JAVA)\n"
         "  --output DIR        write each report into DIR and print its path; without it\n"
         "                      the report goes to standard output\n"
         "  --help, --version\n"
         "\n"
         "In DIR a report of src/x.c is x.c.txt or x.c.htm; a page set is x.c.htm (the\n"
         "frameset), x.c.index.htm and x.c.source.htm. A name that is taken gets -2, -3 ...\n"
         "after the source name (x.c-2.htm): no file is ever replaced.\n"
         "\n"
         "Exit status: 0 when every file was reported, 1 when a file was refused, could\n"
         "not be read or its report not written, 2 for wrong usage.\n";
}

std::string VersionText() { return "brenok-report " BRENOK_VERSION; }

}  // namespace brenok
