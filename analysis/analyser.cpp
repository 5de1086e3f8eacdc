#include "analysis/analyser.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "analysis/function_anchor.h"
#include "analysis/functions.h"
#include "analysis/guarded.h"
#include "analysis/line_format.h"
#include "analysis/nesting.h"
#include "analysis/precise_structure.h"
#include "analysis/prefix.h"
#include "analysis/scanning.h"
#include "analysis/source_language.h"
#include "analysis/source_reading.h"
#include "platform/byte_search.h"

namespace brenok {
namespace {

void Reset(AnalysisResult& result) {
  result.ReportLines.Clear();
  result.ReportLineCount = 0;
  result.FunctionList.clear();
  result.MaxDepth = 2;
  result.DeepestDepth = 0;
  result.Decoding = SourceDecoding();
}

// The result of an empty file, with its two trailing entries.
void ResetToEmptyFile(AnalysisResult& result, Feedback& feedback) {
  Reset(result);
  Guarded(feedback, "end entries", [&] { result.ReportLines.AppendEmpty(2); });
}

// The second pass: the structure and decoration of every line, one line
// after the other, each as one guarded step.
class LineDecorator {
 public:
  // `precise` holds the file's structure for the precise analysis; null
  // for the classic one, which finds it line by line.
  LineDecorator(LineStore& lines, bool plain, const Options& options, AnalysisResult& result,
                const PreciseStructure* precise)
      : lines_(lines),
        plain_(plain),
        options_(options),
        result_(result),
        symbol_(options.Ifdef.empty() ? std::string(kDefaultIfdef) : options.Ifdef),
        java_(IsJava(result.Language)),
        prefixes_(result.MaxDepth, plain),
        functions_(lines),
        precise_(precise) {}

  // Decorates source line `n` (from 1) into report_line(). Pending events
  // may run on `feedback` once, after the comments are stripped.
  void Decorate(size_t n, Feedback& feedback);

  // The report line that Decorate made; `pending_anchor` is already on it.
  const std::string& report_line() const { return report_line_; }

 private:
  // Re-indents a corner line that begins with a blank; returns the bytes of
  // markup the new text begins with.
  size_t Reindent(size_t n, LineKind kind, int level);
  // Adds a function found on line `n` to the index and places its anchor.
  void NoteFunction(size_t n, const FunctionDetector::Found& found);
  // Decorate for the precise analysis.
  void DecoratePrecisely(size_t n, Feedback& feedback);

  LineStore& lines_;
  const bool plain_;
  const Options& options_;
  AnalysisResult& result_;
  const std::string symbol_;
  const bool java_;
  CommentState comment_;
  ConditionalState conditional_;
  int depth_ = 0;
  PrefixBuilder prefixes_;
  FunctionDetector functions_;
  const PreciseStructure* precise_;
  size_t next_function_ = 0;  // the next of precise_->functions to note
  std::string code_;          // the line without its comment
  std::string prefix_;
  std::string report_line_;
  std::string pending_anchor_;
};

void LineDecorator::Decorate(size_t n, Feedback& feedback) {
  if (precise_ != nullptr) {
    DecoratePrecisely(n, feedback);
    return;
  }
  StripComments(lines_[n - 1], comment_, code_);
  const std::string_view code = code_;
  feedback.LetEventsRun();
  UpdateConditional(code, symbol_, conditional_);
  const LineKind kind = ClassifyLine(code, conditional_, depth_);
  prefix_.clear();
  const Prefix built = prefixes_.Build(kind, depth_, prefix_);
  const size_t markup = Reindent(n, kind, built.level);
  const std::string_view text = lines_[n - 1];
  functions_.NoteLine(n);

  report_line_.clear();
  pending_anchor_.clear();
  if (IsDirectiveLine(code)) {
    // A directive line is its text alone, escaped in HTML form.
    if (plain_) {
      report_line_.assign(text);
    } else {
      AppendEscapedSource(text, markup, report_line_);
    }
  } else {
    FunctionDetector::Found found;
    if (functions_.Detect(n, kind, depth_, java_, comment_, found)) NoteFunction(n, found);
    ReportLineParts parts;
    parts.number = n;
    parts.shown_depth = depth_ + built.offset;
    result_.DeepestDepth = std::max(result_.DeepestDepth, parts.shown_depth);
    parts.prefix = prefix_;
    parts.text = text;
    parts.text_markup = markup;
    parts.comment = comment_;
    FormatReportLine(parts, plain_, options_.Comment, report_line_);
  }
  report_line_.append(pending_anchor_);
}

void LineDecorator::DecoratePrecisely(size_t n, Feedback& feedback) {
  feedback.LetEventsRun();
  const PreciseLine& line = precise_->lines[n - 1];
  const LineKind kind = line.kind;
  prefix_.clear();
  const Prefix built = prefixes_.Build(kind, line.depth, prefix_);
  const size_t markup = Reindent(n, kind, built.level);
  const std::string_view text = lines_[n - 1];

  report_line_.clear();
  pending_anchor_.clear();
  if (line.directive_text) {
    if (plain_) {
      report_line_.assign(text);
    } else {
      AppendEscapedSource(text, markup, report_line_);
    }
  } else {
    const std::vector<FoundDefinition>& functions = precise_->functions;
    for (; next_function_ < functions.size() && functions[next_function_].open_line + 1 == n;
         ++next_function_) {
      const FoundDefinition& definition = functions[next_function_];
      FunctionDetector::Found found;
      found.entry = definition.entry;
      found.name = definition.name;
      // The anchor goes at the end of the line before the header, or of
      // the header's first line when it is the file's first.
      found.anchor_line = definition.first_line == 0 ? 0 : definition.first_line - 1;
      NoteFunction(n, found);
    }
    ReportLineParts parts;
    parts.number = n;
    parts.shown_depth = line.depth + built.offset;
    result_.DeepestDepth = std::max(result_.DeepestDepth, parts.shown_depth);
    parts.prefix = prefix_;
    parts.text = text;
    parts.text_markup = markup;
    parts.comment = line.comment;
    FormatReportLine(parts, plain_, options_.Comment, report_line_);
  }
  report_line_.append(pending_anchor_);
}

size_t LineDecorator::Reindent(size_t n, LineKind kind, int level) {
  size_t markup = 0;
  if (kind != LineKind::Plain && lines_[n - 1].starts_with(' ')) {
    lines_.Replace(n - 1, MarkIndentation(lines_[n - 1], level, plain_, markup));
  }
  return markup;
}

void LineDecorator::NoteFunction(size_t n, const FunctionDetector::Found& found) {
  result_.FunctionList.push_back(found.entry);
  if (plain_ || found.anchor_line < 0) return;
  std::string anchor;
  AppendFunctionAnchor(result_.FunctionList.size(), found.name, anchor);
  // The anchor may belong on this very line, which is not stored yet.
  if (static_cast<size_t>(found.anchor_line) == n - 1) {
    pending_anchor_.append(anchor);
  } else {
    result_.ReportLines.AppendTo(static_cast<size_t>(found.anchor_line), anchor);
  }
}

// The running size of a report as the limit counts it: the report lines
// own bytes (anchors placed later on earlier lines included) and what the
// form writes around each line.
class ReportSizeCount {
 public:
  ReportSizeCount(ReportLineCost* line_cost, size_t limit)
      : line_cost_(line_cost != nullptr ? *line_cost : widest_), limit_(limit) {}

  // Counts `line`, the next report line; false when the report would pass
  // the limit with it.
  bool Add(const AnalysisResult& result, std::string_view line) {
    around_ += line_cost_.Around(line);
    return Fits(result, line.size());
  }
  // False when the report lines of `result` and `more` bytes pass the limit.
  bool Fits(const AnalysisResult& result, size_t more = 0) const {
    return result.ReportLines.TextBytes() + around_ + more <= limit_;
  }

 private:
  FixedLineCost widest_{kReportBytesPerLine};
  ReportLineCost& line_cost_;
  const size_t limit_;
  size_t around_ = 0;
};

// How the second pass ended.
enum class PassEnd {
  kWhole,     // every report line is held
  kTooLarge,  // the report would pass the limit
  kCounted,   // the report fits, but the lines past `kept_bytes` were only counted
};

// Runs the second pass over every line. Holds the report lines while they
// stay within `kept_bytes`; past that the pass goes on only counting, so that
// a report that passes the limit never holds more than `kept_bytes` of it.
// `precise` holds the file's structure for the precise analysis; null for
// the classic one.
PassEnd DecorateLines(LineStore& lines, bool plain, const Options& options, Feedback& feedback,
                      AnalysisResult& result, size_t max_report_bytes, size_t kept_bytes,
                      ReportLineCost* line_cost, const PreciseStructure* precise) {
  LineDecorator decorator(lines, plain, options, result, precise);
  ReportSizeCount size(line_cost, max_report_bytes);
  const size_t count = lines.size();
  // One entry for each source line and the two end entries.
  Guarded(feedback, "reserve report lines", [&] { result.ReportLines.Reserve(count + 2); });
  for (size_t n = 1; n <= count; ++n) {
    feedback.ProgressBand(kBandYellow, static_cast<double>(n) / static_cast<double>(count));
    bool too_large = false;
    Guarded(feedback, "analyse line", [&] {
      decorator.Decorate(n, feedback);
      const std::string& line = decorator.report_line();
      too_large = !size.Add(result, line);
      if (too_large) return;
      if (result.ReportLines.TextBytes() + line.size() > kept_bytes) {
        result.ReportLines.StopKeeping();
      }
      result.ReportLines.Append(line);
    });
    if (too_large) return PassEnd::kTooLarge;
    // Every source line has its report entry, empty when its step failed.
    Guarded(feedback, "empty report line", [&] {
      if (result.ReportLines.size() < n)
        result.ReportLines.AppendEmpty(n - result.ReportLines.size());
    });
    result.ReportLineCount = n;
    feedback.LetEventsRun();
  }
  // The anchors placed on earlier lines count too.
  if (!size.Fits(result)) return PassEnd::kTooLarge;
  return result.ReportLines.keeping() ? PassEnd::kWhole : PassEnd::kCounted;
}

// The number of lines of a source: one per LF, and a last one without.
size_t LineCount(std::string_view bytes) {
  size_t lines = 0;
  for (size_t at = 0; (at = FindByte(bytes, '\n', at)) != std::string_view::npos; ++at) ++lines;
  return lines + (!bytes.empty() && bytes.back() != '\n' ? 1 : 0);
}

// The source as read for the analysis: its bytes (the caller's, which
// outlive the analysis, so that a second pass can start again from them)
// and the code page they are read in.
struct ReadSource {
  std::string_view bytes;
  size_t line_count = 0;  // LineCount(bytes)
  CodePage* page = nullptr;
};

// Reads the lines of the kept source bytes into `text`, whose index takes
// its full size at once.
void ReadKeptLines(const ReadSource& read, const Options& options, Feedback& feedback,
                   SourceText& text) {
  text.lines.Reserve(read.line_count);
  ReadSourceLines(read.bytes, options.Tab, *read.page, feedback, text);
}

// Reads the `line_count` lines of `bytes` into `text`; false when that failed.
bool ReadSourceText(std::string_view bytes, size_t line_count, const Options& options,
                    CodePage& code_page, Feedback& feedback, AnalysisResult& result,
                    ReadSource& read, SourceText& text) {
  bool done = false;
  Guarded(feedback, "read source", [&] {
    // The code page the source is read in can depend on all of its bytes,
    // and so can what the user is told about them.
    read.bytes = bytes;
    read.line_count = line_count;
    read.page = &code_page.SourceCodePage(read.bytes);
    ReadKeptLines(read, options, feedback, text);
    done = true;
    result.Decoding.code_page = read.page->name();
    result.Decoding.undecodable_bytes = text.undecodable_bytes;
    result.Decoding.decodes_as_cp932 =
        text.undecodable_bytes > 0 && code_page.DecodesAsCp932(read.bytes);
  });
  return done;
}

// The second pass once more, from the source's bytes, holding every line:
// for a report that fits but was too large to hold before that was known.
void DecorateAgain(const ReadSource& read, bool plain, const Options& options, Feedback& feedback,
                   AnalysisResult& result, const PreciseStructure* precise) {
  result.ReportLines.Clear();
  result.ReportLineCount = 0;
  result.FunctionList.clear();
  result.DeepestDepth = 0;
  SourceText text;
  Guarded(feedback, "read source again", [&] { ReadKeptLines(read, options, feedback, text); });
  FixedLineCost nothing(0);
  DecorateLines(text.lines, plain, options, feedback, result, SIZE_MAX, SIZE_MAX, &nothing,
                precise);
}

// The analysis of `bytes` into `result`, whose Language the caller has set.
AnalysisOutcome Analyse(std::string_view bytes, bool plain, const Options& options,
                        CodePage& code_page, Feedback& feedback, AnalysisResult& result,
                        size_t max_report_bytes, ReportLineCost* line_cost) {
  Reset(result);
  feedback.LetEventsRun();
  // Every report line takes at least its line end: a source of more lines
  // than the limit has bytes is refused before its lines are made (a file
  // of millions of empty lines would take gigabytes first).
  const size_t line_count = LineCount(bytes);
  if (line_count > max_report_bytes) {
    ResetToEmptyFile(result, feedback);
    return AnalysisOutcome::kReportTooLarge;
  }

  SourceText text;
  ReadSource read_source;
  const bool read =
      ReadSourceText(bytes, line_count, options, code_page, feedback, result, read_source, text);
  if (!read) {
    // An unreadable file leaves the result of an empty file.
    text.lines.Clear();
    text.MaxDepth = 2;
  }
  result.MaxDepth = text.MaxDepth;
  feedback.LetEventsRun();

  PreciseStructure precise;
  const bool is_precise = options.Analysis == AnalysisKind::kPrecise;
  if (is_precise) {
    Guarded(feedback, "analyse structure", [&] {
      AnalyseStructure(text.lines, IsJava(result.Language),
                       options.Ifdef.empty() ? std::string_view(kDefaultIfdef) : options.Ifdef,
                       precise);
    });
    if (precise.lines.size() != text.lines.size()) precise.lines.assign(text.lines.size(), {});
    result.MaxDepth = precise.max_depth;
  }
  const PreciseStructure* structure = is_precise ? &precise : nullptr;
  const size_t kept_bytes = max_report_bytes / kKeptReportShare;
  switch (DecorateLines(text.lines, plain, options, feedback, result, max_report_bytes, kept_bytes,
                        line_cost, structure)) {
    case PassEnd::kTooLarge:
      ResetToEmptyFile(result, feedback);
      return AnalysisOutcome::kReportTooLarge;
    case PassEnd::kCounted:
      text.lines.Clear();
      DecorateAgain(read_source, plain, options, feedback, result, structure);
      break;
    case PassEnd::kWhole:
      break;
  }
  Guarded(feedback, "end entries", [&] { result.ReportLines.AppendEmpty(2); });
  return read ? AnalysisOutcome::kAnalysed : AnalysisOutcome::kUnreadable;
}

}  // namespace

AnalysisOutcome AnalyseSourceFile(FileSystem& files, const std::string& path, bool plain,
                                  const Options& options, CodePage& code_page, Feedback& feedback,
                                  AnalysisResult& result, size_t max_report_bytes,
                                  ReportLineCost* line_cost, FileStatus* read) {
  result.Language = LanguageOf(path, options);
  ReadBuffer buffer;
  FileStatus status = files.ReadFile(path, max_report_bytes, buffer);
  if (!status.ok()) {
    ResetToEmptyFile(result, feedback);
    // The report shows every line of the source, so a source larger than
    // the limit is refused unread (only lines over 1001 bytes, whose rest
    // no report shows, could have made a smaller report).
    const AnalysisOutcome outcome = status.code == FileStatus::Code::kTooLarge
                                        ? AnalysisOutcome::kReportTooLarge
                                        : AnalysisOutcome::kUnreadable;
    if (read != nullptr) *read = std::move(status);
    return outcome;
  }
  if (read != nullptr) *read = FileStatus::Ok();
  return Analyse(buffer.bytes(), plain, options, code_page, feedback, result, max_report_bytes,
                 line_cost);
}

AnalysisOutcome AnalyseSourceBytes(std::string_view bytes, const std::string& path, bool plain,
                                   const Options& options, CodePage& code_page, Feedback& feedback,
                                   AnalysisResult& result, size_t max_report_bytes,
                                   ReportLineCost* line_cost) {
  result.Language = LanguageOf(path, options);
  return Analyse(bytes, plain, options, code_page, feedback, result, max_report_bytes, line_cost);
}

}  // namespace brenok
