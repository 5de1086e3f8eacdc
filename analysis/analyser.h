#ifndef BRENOK_ANALYSIS_ANALYSER_H_
#define BRENOK_ANALYSIS_ANALYSER_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "analysis/analysis_result.h"
#include "analysis/options.h"
#include "platform/code_page.h"
#include "platform/feedback.h"
#include "platform/file_system.h"

namespace brenok {

// How the analysis of one file ended.
enum class AnalysisOutcome {
  kAnalysed,        // `result` holds the file's report
  kUnreadable,      // the file could not be opened or read
  kReportTooLarge,  // its report would pass the size limit
};

// The largest report the analysis makes, in bytes. Deep nesting makes the
// tree drawing grow with the square of the file (one bar per enclosing level
// on every line): a file of 100,000 lines of "{" would need tens of
// gigabytes. The largest real sources make reports of well under 100 MB.
inline constexpr size_t kMaxReportBytes = size_t{1} << 30;

// What the size count adds for every report line beyond its own bytes: the
// most that any report form writes around one line (its line end, or the
// block element of the collapsible page with its id).
inline constexpr size_t kReportBytesPerLine = 160;

// Reads the source file at `path` (UTF-8) through `files` and replaces
// `result` with its AnalysisResult: report lines in plain form when `plain`
// is 1, in HTML form when it is 0. Reads Options.C, JAVA, Tab, Ifdef and
// Comment; decodes the file with `code_page`; draws the red and yellow
// progress on `feedback`.
//
// The analysis keeps a running count of the report's size: its report lines
// and kReportBytesPerLine for each. When the count would pass
// `max_report_bytes`, the file is stopped (kReportTooLarge). A source of
// more bytes than that is refused before it is read whole; the read takes
// the file as large as it was when opened.
//
// `read`, when given, is the read's status: the reason why the file could
// not be read when the outcome is kUnreadable.
//
// Unless it returns kAnalysed, `result` is the result of an empty file (no
// report lines, no functions, MaxDepth 2) and the caller decides what to
// tell the user. Any bytes that can be read give a result: the analysis
// itself never fails.
AnalysisOutcome AnalyseSourceFile(FileSystem& files, const std::string& path, int plain,
                                  const Options& options, CodePage& code_page, Feedback& feedback,
                                  AnalysisResult& result, size_t max_report_bytes = kMaxReportBytes,
                                  FileStatus* read = nullptr);

// The same analysis over bytes in memory; `path` only chooses the language.
// Gives kAnalysed or kReportTooLarge.
AnalysisOutcome AnalyseSourceBytes(std::string_view bytes, const std::string& path, int plain,
                                   const Options& options, CodePage& code_page, Feedback& feedback,
                                   AnalysisResult& result,
                                   size_t max_report_bytes = kMaxReportBytes);

}  // namespace brenok

#endif  // BRENOK_ANALYSIS_ANALYSER_H_
