#include "cli/report_command.h"

#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>

#include "analysis/analyser.h"
#include "analysis/text_rules.h"
#include "app/intake.h"
#include "cli/command_line.h"
#include "cli/new_file.h"
#include "cli/output_places.h"
#include "foldview/collapsible_report.h"
#include "report/all_open_report.h"
#include "report/text_report.h"

namespace brenok {
namespace {

constexpr char kProgram[] = "brenok-report";

// Messages go to the terminal in the system's code page.
class MessageStream {
 public:
  explicit MessageStream(std::FILE* err) : err_(err), code_page_(CodePage::OpenOrDefault("")) {}
  void Line(std::string_view utf8) {
    std::string bytes = code_page_->Encoded(utf8);
    bytes.push_back('\n');
    std::fwrite(bytes.data(), 1, bytes.size(), err_);
  }
  // "brenok-report: " + message, then the paths one per line.
  void List(std::string_view message, const std::vector<std::string>& paths) {
    if (paths.empty()) return;
    Line(std::string(kProgram) + ": " + std::string(message));
    for (const std::string& path : paths) Line(path);
  }

 private:
  std::FILE* err_;
  std::unique_ptr<CodePage> code_page_;
};

int UsageError(MessageStream& messages, const std::string& error) {
  messages.Line(std::string(kProgram) + ": " + error);
  messages.Line(std::string("Try '") + kProgram + " --help'.");
  return kExitUsage;
}

// Writes the report of the form options.Out into `place`.
bool WriteReport(const AnalysisResult& result, const std::string& path, const Options& options,
                 ReportPlace& place, CodePage& code_page, Feedback& feedback) {
  switch (options.Out) {
    case OutputTarget::TEXT:
      return WriteTextReport(result, path, options, place, code_page, feedback);
    case OutputTarget::CLIP: {
      // The clipboard text, as a page of its own.
      const std::string text = ClipboardReportText(result, path, options, feedback);
      ReportPlace::Page page = place.CreatePage(".txt", PageRole::kReport);
      const bool written = WritePage(page, code_page, [&](PageWriter& out) { out.Text(text); });
      place.OpenReport(page.path, 0);
      return written;
    }
    case OutputTarget::WWW:
      return WriteAllOpenReport(result, path, options, place, code_page, feedback);
    case OutputTarget::WWWX:
      return WriteCollapsibleReport(result, path, options, place, code_page, feedback);
  }
  return false;
}

}  // namespace

int RunReportCommand(const std::vector<std::string>& args, CommandEnvironment& environment) {
  MessageStream messages(environment.err);
  ParsedCommandLine parsed = ParseCommandLine(args);
  if (!parsed.request) return UsageError(messages, parsed.error);
  const ReportRequest& request = *parsed.request;
  if (request.action != ReportRequest::Action::kReport) {
    const std::string text =
        request.action == ReportRequest::Action::kHelp ? HelpText() : VersionText() + "\n";
    std::fputs(text.c_str(), environment.out);
    return kExitSuccess;
  }
  std::unique_ptr<CodePage> code_page =
      request.encoding.empty() ? CodePage::OpenOrDefault("") : CodePage::Open(request.encoding);
  if (!code_page) return UsageError(messages, "unknown encoding '" + request.encoding + "'");

  const Options& options = request.options;
  // No progress line between report lines on the same terminal.
  const bool show_progress =
      environment.err_is_terminal && (!request.output_dir.empty() || !environment.out_is_terminal);
  TerminalProgress progress(environment.err, show_progress, request.files.size(),
                            environment.clock);

  std::unique_ptr<FolderPlace> folder;
  std::unique_ptr<StandardOutputPlace> standard_output;
  ReportPlace* place = nullptr;
  if (!request.output_dir.empty()) {
    std::error_code error;
    const std::filesystem::path output_dir = NativePath(request.output_dir);
    std::filesystem::create_directories(output_dir, error);
    if (!std::filesystem::is_directory(output_dir, error)) {
      messages.Line(std::string(kProgram) + ": cannot make the folder " + request.output_dir);
      return kExitSomeFilesFailed;
    }
    // Each finished report's path, one line, clear of the progress line.
    folder = std::make_unique<FolderPlace>(request.output_dir, [&](const std::string& page) {
      progress.Erase();
      std::fprintf(environment.out, "%s\n", page.c_str());
      std::fflush(environment.out);
    });
    place = folder.get();
  } else {
    standard_output = std::make_unique<StandardOutputPlace>(environment.out);
    place = standard_output.get();
  }

  std::vector<std::string> refused;
  std::vector<std::string> unreadable;
  std::vector<std::string> unwritten;
  AnalysisResult result;
  for (size_t i = 0; i < request.files.size(); ++i) {
    const std::string& path = request.files[i];
    progress.StartFile(i);
    if (!HasRegisteredExtension(path, options.C) && !HasRegisteredExtension(path, options.JAVA)) {
      refused.push_back(path);
      continue;
    }
    if (!AnalyseSourceFile(path, PlainFor(options.Out), options, *code_page, progress, result)) {
      unreadable.push_back(path);
      continue;
    }
    if (folder) folder->BeginReport(path);
    if (!WriteReport(result, path, options, *place, *code_page, progress)) {
      unwritten.push_back(path);
    }
    progress.FinishFile(result.ReportLineCount);
  }
  progress.Erase();
  std::fflush(environment.out);

  messages.List(kRejectionMessage, refused);
  messages.List(kUnreadableFilesMessage, unreadable);
  messages.List("could not write the report of:", unwritten);
  return refused.empty() && unreadable.empty() && unwritten.empty() ? kExitSuccess
                                                                    : kExitSomeFilesFailed;
}

}  // namespace brenok
