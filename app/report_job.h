#ifndef BRENOK_APP_REPORT_JOB_H_
#define BRENOK_APP_REPORT_JOB_H_

#include <string>

#include "analysis/analyser.h"
#include "analysis/analysis_result.h"
#include "analysis/options.h"
#include "app/intake.h"
#include "platform/clipboard.h"
#include "platform/code_page.h"
#include "platform/feedback.h"
#include "report/report_page.h"

namespace brenok {

// The work for one accepted file: the analysis, then the report of the form
// options.Out selects at that moment (WriteReport): the text report or one
// of the two HTML reports into `place` (which opens it), or the clipboard
// report onto `clipboard`. A clipboard that cannot be reached leaves its content as it
// was; nothing is shown (the clipboard service says so on standard error).
class ReportJob final : public FileJob {
 public:
  // None of the references is owned; `options` is read at every file, the
  // sources are read through `files`. A file whose report would pass
  // `max_report_bytes` gets none.
  ReportJob(const Options& options, FileSystem& files, CodePage& code_page, Feedback& feedback,
            ReportPlace& place, Clipboard& clipboard, size_t max_report_bytes = kMaxReportBytes);

  // Gives kUnreadable, making no report, when the file cannot be opened or
  // read or its report would be too large: the batch lists it as unreadable.
  // Gives kUnwritten, with the place's reason, when the pages of its report
  // could not all be created and written (the report is then not opened).
  JobOutcome Run(const std::string& path, bool plain) override;

 private:
  const Options& options_;
  FileSystem& files_;
  CodePage& code_page_;
  Feedback& feedback_;
  ReportPlace& place_;
  Clipboard& clipboard_;
  const size_t max_report_bytes_;
  // Replaced by every file; its report lines are made as they are written.
  SourceAnalysis analysis_;
};

}  // namespace brenok

#endif  // BRENOK_APP_REPORT_JOB_H_
