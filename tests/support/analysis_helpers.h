#ifndef BRENOK_TESTS_SUPPORT_ANALYSIS_HELPERS_H_
#define BRENOK_TESTS_SUPPORT_ANALYSIS_HELPERS_H_

#include <string>
#include <vector>

#include "analysis/analyser.h"
#include "platform/feedback.h"

namespace brenok::testing {

// Feedback that records what the analysis and the writers show.
class RecordingFeedback : public Feedback {
 public:
  struct Band {
    Rgb colour;
    double fraction;
  };
  void ProgressBand(Rgb colour, double fraction) override { bands.push_back({colour, fraction}); }
  void LetEventsRun() override { ++events; }

  std::vector<Band> bands;
  int events = 0;
};

// Analyses `source` (UTF-8 bytes) as the file `path`.
AnalysisResult AnalyseText(const std::string& source, int plain, const Options& options = {},
                           const std::string& path = "/src/sample.c");

// The report lines 0 .. ReportLineCount - 1.
std::vector<std::string> ReportLinesOf(const AnalysisResult& result);

}  // namespace brenok::testing

#endif  // BRENOK_TESTS_SUPPORT_ANALYSIS_HELPERS_H_
