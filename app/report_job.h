#ifndef BRENOK_APP_REPORT_JOB_H_
#define BRENOK_APP_REPORT_JOB_H_

#include <string>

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
  // None of the references is owned; `options` is read at every file.
  ReportJob(const Options& options, CodePage& code_page, Feedback& feedback, ReportPlace& place,
            Clipboard& clipboard);

  // Returns false, making no report, when the file cannot be opened or read.
  bool Run(const std::string& path, int plain) override;

 private:
  const Options& options_;
  CodePage& code_page_;
  Feedback& feedback_;
  ReportPlace& place_;
  Clipboard& clipboard_;
  AnalysisResult result_;  // replaced by every file, kept to reuse its storage
};

}  // namespace brenok

#endif  // BRENOK_APP_REPORT_JOB_H_
