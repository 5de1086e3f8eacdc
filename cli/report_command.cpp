#include "cli/report_command.h"

#include <cerrno>
#include <memory>
#include <string_view>

#include "analysis/analyser.h"
#include "app/intake.h"
#include "cli/command_line.h"
#include "cli/console.h"
#include "cli/failure_messages.h"
#include "cli/message_stream.h"
#include "cli/output_places.h"
#include "cli/project_report.h"
#include "cli/terminal_progress.h"
#include "cli/visible_text.h"
#include "foldview/report_dispatch.h"
#include "platform/read_buffer.h"
#include "platform/system_error.h"
#include "report/page_clipboard.h"

namespace brenok {
namespace {

// The file argument that stands for standard input.
constexpr char kStandardInput[] = "-";

int UsageError(MessageStream& messages, const std::string& error) {
  messages.Say(error);
  messages.Line(std::string("Try '") + kProgram + " --help'.");
  return kExitUsage;
}

// The work for one accepted file: the analysis, then the report into the
// run's place. Keeps the progress line and the list of files whose report
// could not be written, and tells at once why a file could not be read or
// its report not written.
class CommandJob final : public FileJob {
 public:
  CommandJob(const ReportRequest& request, FileSystem& files, OutputPlace& place,
             CodePage& code_page, TerminalProgress& progress, std::FILE* in,
             MessageStream& messages, size_t max_report_bytes)
      : request_(request),
        files_(files),
        place_(place),
        clipboard_(place, code_page),
        code_page_(code_page),
        progress_(progress),
        in_(in),
        messages_(messages),
        max_report_bytes_(max_report_bytes) {}

  JobOutcome Run(const std::string& argument, bool plain) override {
    progress_.StartFile(IndexOf(argument));
    const Options& options = request_.options;
    const bool from_input = argument == kStandardInput;
    const std::string& path = from_input ? request_.stdin_name : argument;
    FileStatus read;
    const std::unique_ptr<ReportLineCost> line_cost = LineCostOf(options.Out);
    const AnalysisOutcome outcome =
        from_input ? AnalyseStandardInput(plain, *line_cost)
                   : analysis_.AnalyseFile(files_, path, plain, options, code_page_, progress_,
                                           max_report_bytes_, line_cost.get(), &read);
    switch (outcome) {
      case AnalysisOutcome::kAnalysed:
        break;
      case AnalysisOutcome::kUnreadable:
        if (!from_input) Tell(CannotReadMessage(path, read.reason));
        return JobOutcome::Unreadable();
      case AnalysisOutcome::kReportTooLarge:
        // Listed after the batch with the unreadable files.
        Tell(TooLargeMessage(path));
        return JobOutcome::Unreadable();
    }
    TellUndecodableBytes(path);
    place_.BeginReport(path);
    JobOutcome done = JobOutcome::Reported();
    if (!WriteReport(options.Out, {analysis_.result(), path, options, place_, clipboard_,
                                   code_page_, progress_}) ||
        !place_.FinishReport()) {
      Tell(place_.failure().empty() ? "cannot write the report of " + path : place_.failure());
      // Nothing of a report that is not whole stays behind.
      place_.RemoveReportPages();
      done = JobOutcome::Unwritten(place_.failure());
    }
    progress_.FinishFile(analysis_.result().ReportLineCount);
    return done;
  }

 private:
  void Tell(const std::string& message) {
    progress_.Erase();
    messages_.Say(message);
  }

  // Says once per file that some of its bytes did not decode, and which
  // code page would read it whole.
  void TellUndecodableBytes(const std::string& path) {
    const std::string text = UndecodableBytesText(path, analysis_.result().Decoding);
    if (!text.empty()) Tell(text);
  }

  // The source on standard input, in the language --lang named.
  AnalysisOutcome AnalyseStandardInput(bool plain, ReportLineCost& line_cost) {
    ReadBuffer& bytes = stdin_bytes_;
    errno = 0;
    // A source larger than a report may be is not read further.
    const FillEnd end = FillBuffer(bytes, 0, max_report_bytes_, [&](char* at, size_t n) {
      const size_t got = std::fread(at, 1, n, in_);
      return got == 0 && std::ferror(in_) ? -1LL : static_cast<long long>(got);
    });
    if (end == FillEnd::kTooLarge) return AnalysisOutcome::kReportTooLarge;
    if (end == FillEnd::kFailed) {
      Tell("cannot read standard input: " +
           (errno != 0 ? SystemErrorText(errno) : std::string("read error")));
      return AnalysisOutcome::kUnreadable;
    }
    Options options = request_.options;
    options.JAVA = request_.stdin_java ? std::vector<std::string>{""} : std::vector<std::string>{};
    return analysis_.AnalyseBytes(bytes.bytes(), request_.stdin_name, plain, options, code_page_,
                                  progress_, max_report_bytes_, &line_cost);
  }

  // The batch runs the files in order: the next file of that path.
  size_t IndexOf(const std::string& path) {
    while (next_index_ < request_.files.size() && request_.files[next_index_] != path) {
      ++next_index_;
    }
    return next_index_++;
  }

  const ReportRequest& request_;
  FileSystem& files_;
  OutputPlace& place_;
  PageClipboard clipboard_;
  CodePage& code_page_;
  TerminalProgress& progress_;
  std::FILE* in_;
  MessageStream& messages_;
  const size_t max_report_bytes_;
  // Replaced by every file; its report lines are made as they are written.
  SourceAnalysis analysis_;
  ReadBuffer stdin_bytes_;  // standard input's source, while its report is made
  size_t next_index_ = 0;
};

// Flushes standard output; says so (when `tell`) when anything written to
// it was lost.
bool StandardOutputWritten(std::FILE* out, MessageStream& messages, bool tell = true) {
  errno = 0;
  const bool flushed = std::fflush(out) == 0;
  if (flushed && !std::ferror(out)) return true;
  if (!tell) return false;
  const int error = errno;
  messages.Say("cannot write to standard output" +
               (error != 0 ? ": " + SystemErrorText(error) : std::string()));
  return false;
}

// Writes --help or --version onto `out`.
int ShowText(ReportRequest::Action action, std::FILE* out, MessageStream& messages) {
  const std::string text =
      action == ReportRequest::Action::kHelp ? HelpText() : VersionText() + "\n";
  MessageStream(out).Lines(text);
  return StandardOutputWritten(out, messages) ? kExitSuccess : kExitSomeFilesFailed;
}

// The reports of every file of `request` into `place`, then the lists of
// the files that got none.
int ReportFiles(const ReportRequest& request, OutputPlace& place, CodePage& code_page,
                TerminalProgress& progress, CommandEnvironment& environment,
                MessageStream& messages) {
  CommandJob job(request, *environment.files, place, code_page, progress, environment.in, messages,
                 environment.max_report_bytes);
  const BatchResult batch = RunFileBatch(request.files, FileOrigin::kCommandLine, request.options,
                                         job, progress, ClipboardFiles::kAny, kStandardInput);
  progress.Erase();
  // A report that failed on standard output has said so already.
  const bool reports_on_output = request.output_dir.empty();
  const bool output_written = StandardOutputWritten(environment.out, messages,
                                                    !reports_on_output || batch.unwritten.empty());

  FilesWithoutReport failed{batch.refused, batch.unreadable, {}};
  for (const UnwrittenReport& report : batch.unwritten) failed.unwritten.push_back(report.path);
  failed.List(messages, request.options);
  return failed.ExitStatus(output_written);
}

// The code page `request` names (the system's when it names none); null
// when it names none that can be used, with the reason in `error`.
std::unique_ptr<CodePage> RequestCodePage(const ReportRequest& request, std::string& error) {
  if (request.encoding.empty()) return CodePage::OpenOrDefault("");
  CodePage::OpenFailure failure = CodePage::OpenFailure::kUnknown;
  std::unique_ptr<CodePage> code_page = CodePage::Open(request.encoding, &failure);
  if (code_page) return code_page;
  error = failure == CodePage::OpenFailure::kNotAsciiCompatible
              ? "the encoding '" + request.encoding +
                    "' cannot be used: sources and reports need a code page "
                    "that writes each ASCII character as one byte of the same "
                    "value (UTF-16, UTF-32, UTF-7 and EBCDIC do not)"
              : "unknown encoding '" + request.encoding + "'";
  return nullptr;
}

// The reports of the files of `request` into its --output folder, each
// finished report's path on `out`.
int ReportIntoFolder(const ReportRequest& request, CodePage& code_page, TerminalProgress& progress,
                     CommandEnvironment& environment, MessageStream& messages,
                     std::string_view line_end) {
  FileSystem& files = *environment.files;
  if (const FileStatus made = files.MakeFolders(request.output_dir); !made.ok()) {
    messages.Say("cannot make the folder " + request.output_dir + ": " + made.reason);
    return kExitSomeFilesFailed;
  }
  // Each finished report's path, one line, clear of the progress line, in
  // the messages' characters.
  MessageStream paths(environment.out);
  FolderPlace folder(
      files, request.output_dir,
      [&](const std::string& page) {
        progress.Erase();
        paths.Line(page);
        std::fflush(environment.out);
      },
      line_end);
  const int status = ReportFiles(request, folder, code_page, progress, environment, messages);
  // Without the record the pages stay as written; the next run only
  // numbers their reports anew.
  if (const FileStatus saved = folder.SaveRecord(); !saved.ok()) {
    progress.Erase();
    messages.Say("cannot record the pages written in " + request.output_dir +
                 (saved.reason.empty() ? "" : ": " + saved.reason));
  }
  return status;
}

}  // namespace

int RunReportCommand(const std::vector<std::string>& args, CommandEnvironment& environment) {
  MessageStream messages(environment.err);
  ParsedCommandLine parsed = ParseCommandLine(args);
  if (!parsed.request) return UsageError(messages, parsed.error);
  const ReportRequest& request = *parsed.request;
  if (request.action != ReportRequest::Action::kReport) {
    return ShowText(request.action, environment.out, messages);
  }
  std::string error;
  const std::unique_ptr<CodePage> code_page = RequestCodePage(request, error);
  if (!code_page) return UsageError(messages, error);

  // A folder makes a project report; without a folder to put it in, the
  // run is refused with a hint for each folder.
  bool folder_without_output = false;
  for (const std::string& path : request.files) {
    if (!environment.files->IsFolder(path)) continue;
    if (!request.output_dir.empty()) {
      return RunProjectReport(ProjectRequestFor(request, code_page->name()), environment);
    }
    messages.Say(path + " is a folder: its project report needs --output DIR");
    folder_without_output = true;
  }
  if (folder_without_output) return kExitUsage;

  const std::string_view line_end = request.lf_line_ends ? std::string_view("\n") : kCrLf;
  // No progress line between report lines on the same terminal.
  const bool show_progress =
      environment.err_is_terminal && (!request.output_dir.empty() || !environment.out_is_terminal);
  TerminalProgress progress(environment.err, show_progress, environment.err_takes_escapes,
                            request.files.size(), *environment.clock);
  if (!request.output_dir.empty()) {
    return ReportIntoFolder(request, *code_page, progress, environment, messages, line_end);
  }
  StandardOutputPlace place(environment.out, line_end);
  return ReportFiles(request, place, *code_page, progress, environment, messages);
}

}  // namespace brenok
