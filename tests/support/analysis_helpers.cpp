/*
 * Runs the analysis on source text held in memory and copies report lines into plain strings, so
 * that tests need no files.
 */
#include "support/analysis_helpers.h"

#include "support/platform_fakes.h"

namespace brenok::testing {

AnalysisResult AnalyseText(const std::string& source, bool plain, const Options& options,
                           const std::string& path) {
  auto code_page = CodePage::Open("UTF-8");
  RecordingFeedback feedback;  // fails the test on any skipped step
  AnalysisResult result;
  AnalyseSourceBytes(source, path, plain, options, *code_page, feedback, result);
  return result;
}

LineStore LinesOfText(const std::string& source) {
  LineStore lines;
  size_t start = 0;
  while (start < source.size()) {
    size_t end = source.find('\n', start);
    // A last line without a line feed runs to the end of the source, and a final line feed opens
    // no further line: "a\n\nb\n" gives "a", "" and "b".
    if (end == std::string::npos) end = source.size();
    lines.Append(std::string_view(source).substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::vector<std::string> ReportLinesOf(const AnalysisResult& result) {
  std::vector<std::string> lines;
  for (size_t i = 0; i < result.ReportLineCount; ++i) lines.emplace_back(result.ReportLines[i]);
  return lines;
}

}  // namespace brenok::testing
