#include "app/report_job.h"

#include "analysis/analyser.h"
#include "foldview/report_dispatch.h"

namespace brenok {

ReportJob::ReportJob(const Options& options, FileSystem& files, CodePage& code_page,
                     Feedback& feedback, ReportPlace& place, Clipboard& clipboard,
                     size_t max_report_bytes)
    : options_(options),
      files_(files),
      code_page_(code_page),
      feedback_(feedback),
      place_(place),
      clipboard_(clipboard),
      max_report_bytes_(max_report_bytes) {}

JobOutcome ReportJob::Run(const std::string& path, bool plain) {
  const std::unique_ptr<ReportLineCost> line_cost = LineCostOf(options_.Out);
  if (analysis_.AnalyseFile(files_, path, plain, options_, code_page_, feedback_, max_report_bytes_,
                            line_cost.get()) != AnalysisOutcome::kAnalysed) {
    // An unreadable file and one whose report would be too large are listed
    // alike after the batch.
    return JobOutcome::Unreadable();
  }
  place_.ForgetPageFailure();
  if (!WriteReport(options_.Out, {analysis_.result(), path, options_, place_, clipboard_,
                                  code_page_, feedback_}) &&
      options_.Out != OutputTarget::CLIP) {
    // A report that could not be made whole is not opened; the batch goes
    // on and lists it afterwards. (A clipboard that cannot be reached says
    // so itself.)
    return JobOutcome::Unwritten(place_.PageFailure());
  }
  return JobOutcome::Reported();
}

}  // namespace brenok
