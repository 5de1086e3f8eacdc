#include "report/report_lines.h"

#include <string_view>

#include "analysis/guarded.h"
#include "report/line_links.h"

namespace brenok {
namespace {

// Entry i of the report lines; the empty text past the end of a result
// whose list was left short.
std::string_view EntryOf(const AnalysisResult& result, size_t i) {
  return i < result.ReportLines.size() ? result.ReportLines[i] : std::string_view();
}

template <typename Emit>
void ForEachReportLine(const AnalysisResult& result, Feedback& feedback, Emit&& emit) {
  const size_t count = result.ReportLineCount;
  for (size_t i = 0; i <= count; ++i) {
    ShowWritingProgress(feedback, i, count);
    Guarded(feedback, "write report line", [&] { emit(i, EntryOf(result, i)); });
    feedback.LetEventsRun();
  }
}

}  // namespace

void LetEventsRunAtReportStart(Feedback& feedback) {
  feedback.LetEventsRun();
  feedback.LetEventsRun();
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
    page.Line(links != nullptr && links->Draw(i, line, linked) ? std::string_view(linked) : line);
  });
}

void AppendReportLines(const AnalysisResult& result, Feedback& feedback, std::string& text) {
  ForEachReportLine(result, feedback, [&](size_t, std::string_view line) {
    text.append(line);
    text.append("\r\n");
  });
}

}  // namespace brenok
