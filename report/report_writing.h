#ifndef BRENOK_REPORT_REPORT_WRITING_H_
#define BRENOK_REPORT_REPORT_WRITING_H_

#include <functional>
#include <string_view>

#include "analysis/analysis_result.h"
#include "analysis/options.h"
#include "platform/code_page.h"
#include "platform/feedback.h"
#include "report/index_table.h"
#include "report/report_page.h"

namespace brenok {

// The steps every report form begins with and every one-page report is
// written by, written once for the text, all-open and collapsible writers.

// The start of a report: pending events let run twice (the analysis and
// the writers let events run about twice per source line, and a report's
// start keeps that rhythm, so that the band just drawn shows and a menu
// command can arrive before the first page is made; the feedback throttles
// the calls it cannot use), then the function index of `result`, sorted by
// name when Options.LSort is on, built as one guarded step (empty when it
// failed).
IndexTable StartReport(const AnalysisResult& result, const Options& options, Feedback& feedback);

// A report of one page: the page is created in `place` with `extension`
// (".txt" or ".htm"), its bare file name taken for links into itself,
// `write(page, link_file)` writes it, and it is opened with OpenReport(path,
// false) when it was created and written whole; each step guarded on its own.
// Returns true when the page was written whole.
bool WriteOnePageReport(ReportPlace& place, std::string_view extension, CodePage& code_page,
                        Feedback& feedback,
                        const std::function<void(PageWriter&, std::string_view)>& write);

}  // namespace brenok

#endif  // BRENOK_REPORT_REPORT_WRITING_H_
