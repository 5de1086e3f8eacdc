/*
 * Fetches report lines one by one, streamed or held, and writes them to a page, with links where a
 * source draws them.
 */
#include "report/report_lines.h"

#include <string_view>

#include "analysis/guarded.h"
#include "report/line_links.h"

namespace brenok {

std::string_view ReportLineAt(const AnalysisResult& result, size_t i, Feedback& feedback) {
  if (result.LineStream != nullptr) {
    // NextLine takes no index, so calls must come in order; at i == ReportLineCount the stream is
    // not asked and the empty entry results.
    return i < result.ReportLineCount ? result.LineStream->NextLine(feedback) : std::string_view();
  }
  return i < result.ReportLines.size() ? result.ReportLines[i] : std::string_view();
}

void ShowWritingProgress(Feedback& feedback, size_t i, size_t count) {
  if (count > 0) {
    feedback.ProgressBand(kBandBlue, static_cast<double>(i) / static_cast<double>(count));
  }
}

void WriteReportLines(const AnalysisResult& result, Feedback& feedback, PageWriter& page,
                      const LineLinkSource* links) {
  std::string linked;
  ForEachReportLine(result, feedback, [&](size_t i, std::string_view line) {
    linked.clear();
    if (links != nullptr && links->Draw(i, line, linked)) {
      page.Line(linked);
    } else {
      // Undrawn lines do not request the UTF-8 check that Line requests for drawn ones.
      page.WellFormedLine(line);
    }
  });
}

}  // namespace brenok
