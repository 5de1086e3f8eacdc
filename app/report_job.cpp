#include "app/report_job.h"

#include "analysis/analyser.h"
#include "analysis/guarded.h"
#include "foldview/collapsible_report.h"
#include "report/all_open_report.h"
#include "report/text_report.h"

namespace brenok {

ReportJob::ReportJob(const Options& options, CodePage& code_page, Feedback& feedback,
                     ReportPlace& place, Clipboard& clipboard)
    : options_(options),
      code_page_(code_page),
      feedback_(feedback),
      place_(place),
      clipboard_(clipboard) {}

bool ReportJob::Run(const std::string& path, int plain) {
  if (!AnalyseSourceFile(path, plain, options_, code_page_, feedback_, result_)) return false;
  switch (options_.Out) {
    case OutputTarget::TEXT:
      WriteTextReport(result_, path, options_, place_, code_page_, feedback_);
      break;
    case OutputTarget::WWW:
      WriteAllOpenReport(result_, path, options_, place_, code_page_, feedback_);
      break;
    case OutputTarget::WWWX:
      WriteCollapsibleReport(result_, path, options_, place_, code_page_, feedback_);
      break;
    case OutputTarget::CLIP: {
      std::string text;
      if (Guarded([&] { text = ClipboardReportText(result_, path, options_, feedback_); })) {
        clipboard_.SetText(text);
      }
      break;
    }
  }
  return true;
}

}  // namespace brenok
