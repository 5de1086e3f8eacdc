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

// What a report form writes around each of its report lines beyond the
// line's own bytes (its line end, or the block element of the collapsible
// page), asked once per line in order, so that the size limit counts the
// report as the form writes it.
class ReportLineCost {
 public:
  virtual ~ReportLineCost() = default;
  virtual size_t Around(std::string_view report_line) = 0;
};

// The same number of bytes around every line.
class FixedLineCost final : public ReportLineCost {
 public:
  explicit FixedLineCost(size_t bytes) : bytes_(bytes) {}
  size_t Around(std::string_view) override { return bytes_; }

 private:
  const size_t bytes_;
};

// The most any report form writes around one report line: what the size
// count adds per line when the form is not known.
inline constexpr size_t kReportBytesPerLine = 160;

// While it cannot know yet whether a report fits the limit, the analysis
// holds at most this share of the limit of it (64 MiB of 1 GiB): past that
// the pass goes on only counting, and a report that then fits is made by a
// second pass over the same bytes. So a file refused at the limit never
// needs the limit's memory.
inline constexpr size_t kKeptReportShare = 16;

// The line end of a text or all-open report line, at most CR LF.
inline constexpr size_t kLineEndBytes = 2;

// Reads the source file at `path` (UTF-8) through `files` and replaces
// `result` with its AnalysisResult: report lines in plain form when `plain`
// is true, in HTML form when it is false. Reads Options.JAVA (a path ending
// in one of its entries is Java, any other C/C++: see LanguageOf), Analysis,
// Tab, Ifdef and Comment; decodes the file with `code_page`; draws the red
// and yellow progress on `feedback`.
//
// The analysis keeps a running count of the report's size: its report lines
// and what `line_cost` says the form writes around each (null: the most any
// form writes, kReportBytesPerLine). The count covers the report's lines,
// not the page's head, script or function index. When it would pass
// `max_report_bytes`, the file is stopped (kReportTooLarge); the report
// text held meanwhile never passes `max_report_bytes` / kKeptReportShare. A
// source of more bytes than the limit is refused before it is read whole;
// the read takes the file as large as it was when opened.
//
// `read`, when given, is the read's status: the reason why the file could
// not be read when the outcome is kUnreadable.
//
// Unless it returns kAnalysed, `result` is the result of an empty file (no
// report lines, no functions, MaxDepth 2) and the caller decides what to
// tell the user. Any bytes that can be read give a result: the analysis
// itself never fails.
AnalysisOutcome AnalyseSourceFile(FileSystem& files, const std::string& path, bool plain,
                                  const Options& options, CodePage& code_page, Feedback& feedback,
                                  AnalysisResult& result, size_t max_report_bytes = kMaxReportBytes,
                                  ReportLineCost* line_cost = nullptr, FileStatus* read = nullptr);

// The same analysis over bytes in memory; `path` only chooses the language.
// Gives kAnalysed or kReportTooLarge.
AnalysisOutcome AnalyseSourceBytes(std::string_view bytes, const std::string& path, bool plain,
                                   const Options& options, CodePage& code_page, Feedback& feedback,
                                   AnalysisResult& result,
                                   size_t max_report_bytes = kMaxReportBytes,
                                   ReportLineCost* line_cost = nullptr);

}  // namespace brenok

#endif  // BRENOK_ANALYSIS_ANALYSER_H_
