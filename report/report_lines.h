#ifndef BRENOK_REPORT_REPORT_LINES_H_
#define BRENOK_REPORT_REPORT_LINES_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "analysis/analysis_result.h"
#include "analysis/guarded.h"
#include "platform/feedback.h"
#include "report/report_page.h"

namespace brenok {

class LineLinkSource;

// Draws the blue fraction for report line `i` of `count`; nothing when
// `count` is 0.
void ShowWritingProgress(Feedback& feedback, size_t i, size_t count);

// Report line `i` of `result`: the next line of its stream when it has one
// (asked in order, once each), else the held line; the empty text past the
// last line.
std::string_view ReportLineAt(const AnalysisResult& result, size_t i, Feedback& feedback);

// Calls `emit(i, line)` for report lines 0 .. N-1 and the empty entry N,
// N = ReportLineCount, each as one guarded step, with the blue band before
// it and pending events let run after it. The lines of a stream are made
// here, one at a time, as they are written.
template <typename Emit>
void ForEachReportLine(const AnalysisResult& result, Feedback& feedback, Emit&& emit) {
  const size_t count = result.ReportLineCount;
  for (size_t i = 0; i <= count; ++i) {
    ShowWritingProgress(feedback, i, count);
    Guarded(feedback, "write report line", [&] { emit(i, ReportLineAt(result, i, feedback)); });
    feedback.LetEventsRun();
  }
}

// The source section of the text and all-open reports: report lines
// 0 .. N-1 and the empty entry N, one line each, N = ReportLineCount.
// Before each line the band shows the blue fraction i / N (not at all when
// N is 0); after it pending events may run. With `links`, each line is
// written as `links` draws it.
void WriteReportLines(const AnalysisResult& result, Feedback& feedback, PageWriter& page,
                      const LineLinkSource* links = nullptr);

}  // namespace brenok

#endif  // BRENOK_REPORT_REPORT_LINES_H_
