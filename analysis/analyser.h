#ifndef BRENOK_ANALYSIS_ANALYSER_H_
#define BRENOK_ANALYSIS_ANALYSER_H_

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/analysis_result.h"
#include "analysis/definition_finder.h"
#include "analysis/line_store.h"
#include "analysis/options.h"
#include "analysis/source_lexer.h"
#include "platform/code_page.h"
#include "platform/feedback.h"
#include "platform/file_system.h"
#include "platform/read_buffer.h"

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
  // The most Around gives for any line.
  virtual size_t Most() const;
};

// The same number of bytes around every line.
class FixedLineCost final : public ReportLineCost {
 public:
  explicit FixedLineCost(size_t bytes) : bytes_(bytes) {}
  size_t Around(std::string_view) override { return bytes_; }
  size_t Most() const override { return bytes_; }

 private:
  const size_t bytes_;
};

// The most any report form writes around one report line: what the size
// count adds per line when the form is not known.
inline constexpr size_t kReportBytesPerLine = 160;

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
// `max_report_bytes`, the file is stopped (kReportTooLarge) without holding
// any of its report. A source of more bytes than the limit is refused
// before it is read whole; the read takes the file as large as it was when
// opened.
//
// The report is held whole in `result`: for callers that want every line
// at once. A report that is written is made as it is written instead
// (SourceAnalysis).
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

class PreparedReport;

// The analysis of one source for a report that is written as its lines are
// made, so that memory follows the source, not the report. AnalyseFile and
// AnalyseBytes read the source and run everything that decides the report
// before its lines: the first pass, the function index and its anchors,
// MaxDepth and the size check (a report that passes the limit is refused
// before any of it is written). The report lines are then made one at a
// time as a writer asks result().LineStream for them; ReportLines stays
// empty. The result and its stream live until the next analysis or the end
// of the object.
class SourceAnalysis {
 public:
  SourceAnalysis();
  ~SourceAnalysis();
  SourceAnalysis(const SourceAnalysis&) = delete;
  SourceAnalysis& operator=(const SourceAnalysis&) = delete;

  // As AnalyseSourceFile and AnalyseSourceBytes, with the same outcomes and
  // the same report lines. REQUIRES (AnalyseBytes): `bytes` outlive the
  // report's lines, which may be made from views of them.
  AnalysisOutcome AnalyseFile(FileSystem& files, const std::string& path, bool plain,
                              const Options& options, CodePage& code_page, Feedback& feedback,
                              size_t max_report_bytes = kMaxReportBytes,
                              ReportLineCost* line_cost = nullptr, FileStatus* read = nullptr);
  AnalysisOutcome AnalyseBytes(std::string_view bytes, const std::string& path, bool plain,
                               const Options& options, CodePage& code_page, Feedback& feedback,
                               size_t max_report_bytes = kMaxReportBytes,
                               ReportLineCost* line_cost = nullptr);

  const AnalysisResult& result() const { return result_; }
  // Source line i (from 0) as the report shows it, tabs expanded; the
  // empty text past the last line. For drawing links into the line.
  std::string_view SourceLine(size_t i) const;
  // While a report is prepared (the last analysis ended kAnalysed and
  // HoldReport was not called since): the source's lines as the report
  // shows them, and the functions the precise analysis found in them (none
  // for the classic one). For facts drawn from the same pass as the
  // report. Null otherwise, and the functions null after AnalyseFile too,
  // whose analysis is for its page alone and lets them go once placed.
  const LineStore* Lines() const;
  const std::vector<FoundDefinition>* PreciseFunctions() const;
  // Whether the precise analyses from now on keep their tokens, for facts
  // drawn from the same lines without lexing them again; off at first, as
  // a page alone needs none of them.
  void KeepLexedSource(bool keep) { keep_lexed_ = keep; }
  // The tokens of the last analysis when it kept them, else none (no
  // lines); they are then the caller's.
  LexedSource TakeLexedSource();

  // Moves the result into `held`, every report line made into
  // held.ReportLines with the two end entries. REQUIRES: no line was asked
  // of the stream yet.
  void HoldReport(Feedback& feedback, AnalysisResult& held);

 private:
  // `bytes` is kept with the lines when it is `owner`'s (null: the
  // caller's, which must outlive the report's lines).
  AnalysisOutcome Analyse(std::string_view bytes, ReadBuffer* owner, const std::string& path,
                          bool plain, const Options& options, CodePage& code_page,
                          Feedback& feedback, size_t max_report_bytes, ReportLineCost* line_cost);

  AnalysisResult result_;
  std::unique_ptr<PreparedReport> prepared_;
  bool keep_lexed_ = false;
  LexedSource lexed_;
};

}  // namespace brenok

#endif  // BRENOK_ANALYSIS_ANALYSER_H_
