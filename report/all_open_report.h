#ifndef BRENOK_REPORT_ALL_OPEN_REPORT_H_
#define BRENOK_REPORT_ALL_OPEN_REPORT_H_

#include <string>

#include "analysis/analysis_result.h"
#include "analysis/options.h"
#include "platform/code_page.h"
#include "platform/feedback.h"
#include "report/report_page.h"

namespace brenok {

class LineLinkSource;

// The HTML report with every level shown, from report lines in HTML form:
// the file name, the function index as links to the analysis's anchors and
// the report lines, all in one preformatted block.
//
// With Options.Frame off: one ".htm" page of `place`, opened with
// OpenReport(page, false) when written whole. With it on: three pages created in the order
// frameset, index, source; the frameset page shows the index page in a
// left frame 200 pixels wide and the source page beside it, the index
// links show their function in that frame, and the source page ends with
// 67 lines "<br>" so that the last function can scroll to the top; opened
// with OpenReport(frameset page, true) when every page was written whole.
//
// The page that holds the source lines carries the style block of
// WriteAllOpenStyle before its body, so that a browser lays out only the
// lines near its window.
//
// A page that cannot be created is left out and the others are still
// written. Returns true when every page was created and written. With
// `links`, each source line is written as `links` draws it.
bool WriteAllOpenReport(const AnalysisResult& result, const std::string& source_path,
                        const Options& options, ReportPlace& place, CodePage& code_page,
                        Feedback& feedback, const LineLinkSource* links = nullptr);

}  // namespace brenok

#endif  // BRENOK_REPORT_ALL_OPEN_REPORT_H_
