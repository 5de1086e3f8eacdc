#ifndef BRENOK_TESTS_SUPPORT_ANALYSIS_HELPERS_H_
#define BRENOK_TESTS_SUPPORT_ANALYSIS_HELPERS_H_

#include <string>
#include <vector>

#include "analysis/analyser.h"
#include "analysis/line_store.h"

namespace brenok::testing {

// Analyses `source` (UTF-8 bytes) as the file `path`.
AnalysisResult AnalyseText(const std::string& source, bool plain, const Options& options = {},
                           const std::string& path = "/src/sample.c");

// The lines of `source`, split at each "\n".
LineStore LinesOfText(const std::string& source);

// The report lines 0 .. ReportLineCount - 1.
std::vector<std::string> ReportLinesOf(const AnalysisResult& result);

}  // namespace brenok::testing

#endif  // BRENOK_TESTS_SUPPORT_ANALYSIS_HELPERS_H_
