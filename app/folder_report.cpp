#include "app/folder_report.h"

#include <vector>

#include "platform/path_names.h"
#include "project/page_names.h"
#include "project/project_run.h"
#include "report/temp_files.h"

namespace brenok {
namespace {

// Draws the band as the project's sources are done.
class BandObserver final : public ProjectObserver {
 public:
  // The band turns yellow (the sources found, to be analysed); the files
  // done then grow over it in blue, as a single file's writing does.
  BandObserver(Feedback& feedback, size_t total) : feedback_(feedback), total_(total) {
    feedback_.ProgressBand(kBandYellow, 1.0);
    feedback_.LetEventsRun();
  }

  void FileDone(size_t, uint64_t) override {
    ++done_;
    feedback_.ProgressBand(kBandBlue, total_ > 0 ? static_cast<double>(done_) / total_ : 1.0);
    feedback_.LetEventsRun();
  }
  void FewerJobs(unsigned, unsigned) override {}
  // The page lists the sources without a report and their reasons.
  void SourceProblem(const Problem&) override {}
  void Undecodable(const std::string&, const SourceDecoding&) override {}
  void Finished(const Summary& summary) override { summary_ = summary; }

  const Summary& summary() const { return summary_; }

 private:
  Feedback& feedback_;
  const size_t total_;
  size_t done_ = 0;
  Summary summary_;
};

ProjectRequest FolderRequest(const Options& options, const std::string& encoding,
                             const std::string& folder, const std::string& output_dir) {
  ProjectRequest request;
  request.options = options;
  // A whole tree is never put on the clipboard: its pages are text.
  if (options.Out == OutputTarget::CLIP) request.options.Out = OutputTarget::TEXT;
  request.encoding = encoding;
  request.output_dir = output_dir;
  request.paths = {folder};
  // The band is drawn and events run between the files, on this thread.
  request.jobs = 1;
  request.options_text = ProjectOptionsText(request.options, encoding);
  // The cross-references come with the precise analysis (the text form has none).
  request.cross_references = options.Analysis == AnalysisKind::kPrecise;
  return request;
}

}  // namespace

FolderReportJob::FolderReportJob(FileJob& file_job, const Options& options, FileSystem& files,
                                 Clock& clock, Feedback& feedback, ReportPlace& opener,
                                 std::string encoding)
    : file_job_(file_job),
      options_(options),
      files_(files),
      clock_(clock),
      feedback_(feedback),
      opener_(opener),
      encoding_(std::move(encoding)) {}

JobOutcome FolderReportJob::RunFolder(const std::string& folder) {
  std::string problem;
  const std::string output_dir = CreateTempReportFolder(options_, files_, clock_, problem);
  if (output_dir.empty()) return JobOutcome::Unwritten(problem);
  const ProjectRequest request = FolderRequest(options_, encoding_, folder, output_dir);
  const std::unique_ptr<ProjectPlan> plan = PlanProject(request, files_, problem);
  if (!plan || plan->tree.files.empty()) {
    files_.RemoveEmptyFolder(output_dir);
    if (!plan) return JobOutcome::Unwritten(problem);
    const bool unlisted = !plan->tree.unlisted.empty();
    return unlisted ? JobOutcome::Unreadable() : JobOutcome::Refused();
  }
  BandObserver observer(feedback_, plan->tree.files.size());
  if (!RunProject(*plan, request, files_, observer, problem)) return JobOutcome::Unwritten(problem);
  const ProjectObserver::Summary& summary = observer.summary();
  if (!summary.page_written) return JobOutcome::Unwritten(summary.page_path);
  opener_.OpenReport(summary.page_path, IsPageSet(request.options));
  return JobOutcome::Reported();
}

}  // namespace brenok
