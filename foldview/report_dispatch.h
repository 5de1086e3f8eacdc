#ifndef BRENOK_FOLDVIEW_REPORT_DISPATCH_H_
#define BRENOK_FOLDVIEW_REPORT_DISPATCH_H_

#include <memory>
#include <string>

#include "analysis/analyser.h"
#include "analysis/analysis_result.h"
#include "analysis/options.h"
#include "platform/clipboard.h"
#include "platform/code_page.h"
#include "platform/feedback.h"
#include "report/line_links.h"
#include "report/report_page.h"

namespace brenok {

// What every report form is written from and into. None of the references
// is owned.
struct ReportContext {
  const AnalysisResult& result;
  const std::string& source_path;
  const Options& options;
  ReportPlace& place;    // takes the pages of the text and HTML forms
  Clipboard& clipboard;  // takes the clipboard text
  CodePage& code_page;
  Feedback& feedback;
  // The links drawn into the HTML forms' lines; none: the pages as they are.
  const LineLinkSource* links = nullptr;
};

// Writes the report of `target` from `context`: the text report or one of
// the two HTML reports into the place (which opens it), or the clipboard
// text onto the clipboard. Returns true when the report was made whole.
bool WriteReport(OutputTarget target, const ReportContext& context);

// What the report of `target` writes around each report line, for the size
// limit of the analysis. A fresh one for every file.
std::unique_ptr<ReportLineCost> LineCostOf(OutputTarget target);

}  // namespace brenok

#endif  // BRENOK_FOLDVIEW_REPORT_DISPATCH_H_
