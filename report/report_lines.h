#ifndef BRENOK_REPORT_REPORT_LINES_H_
#define BRENOK_REPORT_REPORT_LINES_H_

#include <cstddef>
#include <string>

#include "analysis/analysis_result.h"
#include "platform/feedback.h"
#include "report/report_page.h"

namespace brenok {

class LineLinkSource;

// Lets pending events run as a report starts, twice. The analysis and the
// writers let events run about twice per source line, and a report's start
// keeps that rhythm, so that the band just drawn shows and a menu command
// can arrive before the first page is made. The feedback throttles the
// calls it cannot use.
void LetEventsRunAtReportStart(Feedback& feedback);

// The source section of the text and all-open reports: report lines
// 0 .. N-1 and the empty entry N, one line each, N = ReportLineCount.
// Before each line the band shows the blue fraction i / N (not at all when
// N is 0); after it pending events may run. With `links`, each line is
// written as `links` draws it.
void WriteReportLines(const AnalysisResult& result, Feedback& feedback, PageWriter& page,
                      const LineLinkSource* links = nullptr);

// The same lines appended to `text`, each followed by CR LF.
void AppendReportLines(const AnalysisResult& result, Feedback& feedback, std::string& text);

// Draws the blue fraction for report line `i` of `count`; nothing when
// `count` is 0.
void ShowWritingProgress(Feedback& feedback, size_t i, size_t count);

}  // namespace brenok

#endif  // BRENOK_REPORT_REPORT_LINES_H_
