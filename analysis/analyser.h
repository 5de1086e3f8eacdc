#ifndef BRENOK_ANALYSIS_ANALYSER_H_
#define BRENOK_ANALYSIS_ANALYSER_H_

#include <string>
#include <string_view>

#include "analysis/analysis_result.h"
#include "analysis/options.h"
#include "platform/code_page.h"
#include "platform/feedback.h"

namespace brenok {

// Analyses the source file at `path` (UTF-8) and replaces `result` with its
// AnalysisResult: report lines in plain form when `plain` is 1, in HTML form
// when it is 0. Reads Options.C, JAVA, Tab, Ifdef and Comment; decodes the
// file with `code_page`; draws the red and yellow progress on `feedback`.
//
// Returns false when the file cannot be opened or read; `result` is then
// the result of an empty file (no report lines, no functions, MaxDepth 2)
// and the caller decides what to tell the user. Any bytes that can be read
// give a result: the analysis itself never fails.
bool AnalyseSourceFile(const std::string& path, int plain, const Options& options,
                       CodePage& code_page, Feedback& feedback, AnalysisResult& result);

// The same analysis over bytes in memory; `path` only chooses the language.
void AnalyseSourceBytes(std::string_view bytes, const std::string& path, int plain,
                        const Options& options, CodePage& code_page, Feedback& feedback,
                        AnalysisResult& result);

}  // namespace brenok

#endif  // BRENOK_ANALYSIS_ANALYSER_H_
