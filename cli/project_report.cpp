/*
 * Carries out a project report for the command line. ProjectRequestFor turns the parsed arguments
 * into a ProjectRequest; RunProjectReport then locks the output folder, plans the run and hands
 * the plan to RunProject. What happens during the run comes back through CommandObserver, which
 * prints problems, collects the paths without a report and works out the exit status. Progress
 * line and messages share the `err` stream, so the line is erased before a message goes out.
 */
#include "cli/project_report.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <vector>

#include "cli/failure_messages.h"
#include "cli/message_stream.h"
#include "cli/terminal_progress.h"
#include "platform/clock.h"
#include "project/folder_lock.h"
#include "report/output_targets.h"

namespace brenok {
namespace {

// Tells the command line's user how the run goes: the progress line, a
// message per problem, the lists after the run and the summary line.
class CommandObserver final : public ProjectObserver {
 public:
  CommandObserver(CommandEnvironment& environment, MessageStream& messages,
                  TerminalProgress& progress, const Options& options)
      : environment_(environment), messages_(messages), progress_(progress), options_(options) {}

  void FileDone(size_t lines, uint64_t bytes) override {
    progress_.FinishProjectFile(lines, bytes);
  }
  void FewerJobs(unsigned started, unsigned asked) override {
    progress_.Erase();
    messages_.Say("could start " + std::to_string(started) + " of " + std::to_string(asked) +
                  " jobs; going on with " + std::to_string(started));
  }
  // Sorts the path into one of three lists that Finished prints. A refused source is only listed;
  // the three cases that break are told at once and end in the unreadable list.
  void SourceProblem(const Problem& problem) override {
    progress_.Erase();
    using State = ProjectSource::State;
    const std::string& path = problem.path;
    switch (problem.kind) {
      case State::kRefused:
        failed_.refused.push_back(path);
        return;
      case State::kNotRegular:
        messages_.Say(CannotReadMessage(path, "not a regular file"));
        break;
      case State::kUnreadable:
        messages_.Say(CannotReadMessage(path, problem.reason));
        break;
      case State::kTooLarge:
        messages_.Say(TooLargeMessage(path));
        break;
      // Any other state counts as a report not written. The path is listed even when no reason
      // came with it.
      default:
        if (!problem.reason.empty()) messages_.Say(problem.reason);
        failed_.unwritten.push_back(path);
        return;
    }
    failed_.unreadable.push_back(path);
  }
  void Undecodable(const std::string& path, const SourceDecoding& decoding) override {
    progress_.Erase();
    messages_.Say(UndecodableBytesText(path, decoding));
  }
  void Finished(const Summary& summary) override {
    progress_.Erase();
    // Folders that could not be listed join the unreadable files before List and ExitStatus, so
    // they show in both the list and the status.
    failed_.unreadable.insert(failed_.unreadable.end(), summary.unlisted.begin(),
                              summary.unlisted.end());
    failed_.List(messages_, options_);
    for (const std::string& failure : summary.write_failures) messages_.Say(failure);
    // Ticks are divided by 1000.0 to keep the fraction: 1234 ticks print as 1.23 s.
    const double seconds = (environment_.clock->TickCount() - started_) / 1000.0;
    char line[200];
    // Kept reports count as files too: 3 written and 5 kept print as 8 files.
    std::snprintf(line, sizeof line,
                  "%s: %zu files, %zu lines, %zu functions in %.2f s (%zu written, %zu kept)",
                  kProgram, summary.written + summary.kept, summary.lines, summary.functions,
                  seconds, summary.written, summary.kept);
    messages_.Line(line);
    if (summary.page_written) {
      MessageStream(environment_.out).Line(summary.page_path);
      std::fflush(environment_.out);
    }
    status_ = failed_.ExitStatus(summary.all_reported && summary.page_written &&
                                 summary.manifest_written);
  }

  int status() const { return status_; }

 private:
  CommandEnvironment& environment_;
  MessageStream& messages_;
  TerminalProgress& progress_;
  const Options& options_;
  // Read when the observer is built, which is after PlanProject has returned, so the seconds shown
  // leave out the planning.
  const uint32_t started_ = environment_.clock->TickCount();
  FilesWithoutReport failed_;
  // Stays a failure until Finished sets it, so a run that never gets there cannot report success.
  int status_ = kExitSomeFilesFailed;
};

}  // namespace

ProjectRequest ProjectRequestFor(const ReportRequest& request, const std::string& encoding) {
  ProjectRequest project;
  project.options = request.options;
  // "auto" stays "auto": each job's code page chooses per source.
  project.encoding = request.encoding;
  project.line_end = request.lf_line_ends ? std::string_view("\n") : kCrLf;
  project.output_dir = request.output_dir;
  project.paths = DistinctArguments(request.files);
  project.take_over = request.take_over;
  // Cross references need the precise analysis; with any other kind the request for them is
  // dropped silently.
  project.cross_references =
      request.cross_references && request.options.Analysis == AnalysisKind::kPrecise;
  // hardware_concurrency may return 0 when the count is unknown, hence at least one job.
  project.jobs =
      request.jobs > 0 ? request.jobs : std::max(1u, std::thread::hardware_concurrency());
  project.options_text =
      ProjectOptionsText(request.options, request.encoding.empty() ? encoding : request.encoding);
  // ProjectOptionsText is not given the line ends, so they are appended here; otherwise runs
  // differing only in line ends would have the same text.
  project.options_text += request.lf_line_ends ? " --line-ends lf" : " --line-ends crlf";
  return project;
}

int RunProjectReport(const ProjectRequest& request, CommandEnvironment& environment) {
  MessageStream messages(environment.err);
  FileSystem& files = *environment.files;
  ProjectRequest run = request;
  run.max_report_bytes = environment.max_report_bytes;
  // With a settled_after of 10 seconds, a run starting at 12:00:30 gets 12:00:20, counted in
  // file_time_type ticks like the sources' modification times.
  run.settled_before = (std::filesystem::file_time_type::clock::now() - environment.settled_after)
                           .time_since_epoch()
                           .count();
  // One run at a time per folder: a second one is refused at once, before
  // it reads the folder, rather than left to wait unseen behind the first.
  FolderLock lock;
  if (environment.locks) {
    lock = LockOutputFolder(files, *environment.locks, files.FullPath(request.output_dir));
    if (lock.busy) {
      messages.Say(request.output_dir +
                   " is being written by another run of brenok-report; run again once it is done");
      return kExitUsage;
    }
  }
  std::string problem;
  const std::unique_ptr<ProjectPlan> plan = PlanProject(run, files, problem);
  if (!plan) {
    // The advice to name another folder is added only when the problem does not already end in the
    // take-over hint.
    const bool told_what_to_do = problem.ends_with(kTakeOverHint);
    messages.Say(request.output_dir + " " + problem +
                 (told_what_to_do ? "" : "; name a new or empty folder"));
    return kExitUsage;
  }
  // Built only now because it needs the number of files in the plan.
  TerminalProgress progress(environment.err, environment.err_is_terminal,
                            environment.err_takes_escapes, plan->tree.files.size(),
                            *environment.clock);
  uint64_t total_bytes = 0;
  for (const TreeFile& file : plan->tree.files) total_bytes += file.size;
  progress.CountBytes(total_bytes);
  CommandObserver observer(environment, messages, progress, request.options);
  if (!RunProject(*plan, run, files, observer, problem)) {
    progress.Erase();
    messages.Say(problem);
    return kExitSomeFilesFailed;
  }
  return observer.status();
}

}  // namespace brenok
