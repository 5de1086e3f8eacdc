#include "analysis/analyser.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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
#include "analysis/text_rules.h"
#include "platform/byte_search.h"
#include "platform/read_buffer.h"

namespace brenok {
namespace {

void Reset(AnalysisResult& result) {
  result.ReportLines.Clear();
  result.ReportLineCount = 0;
  result.FunctionList.clear();
  result.FunctionAnchored.clear();
  result.LineStream = nullptr;
  result.MaxDepth = 2;
  result.DeepestDepth = 0;
  result.Decoding = SourceDecoding();
}

// The result of an empty file, with its two trailing entries.
void ResetToEmptyFile(AnalysisResult& result, Feedback& feedback) {
  Reset(result);
  Guarded(feedback, "end entries", [&] { result.ReportLines.AppendEmpty(2); });
}

// A function's anchor (AppendFunctionAnchor) and the report line (from 0)
// whose end takes it.
struct PlacedAnchor {
  size_t line = 0;
  std::string text;
};

std::string AnchorText(size_t number, std::string_view name) {
  std::string anchor;
  AppendFunctionAnchor(number, name, anchor);
  return anchor;
}

// More than the report line of a source line can take: the fields, the
// tags of the prefix, of the comment and of the re-indentation, what the
// form writes around it (at most `around`), a bar of at most 32 bytes per
// level of its `depth`, and at most six bytes per byte of its text
// ("&quot;"). Its anchors are counted apart.
size_t LineBound(size_t text_bytes, int depth, size_t around) {
  constexpr size_t kLineParts = 512;
  constexpr size_t kBarBytes = 32;
  constexpr size_t kTextBytes = 6;
  return kLineParts + around + kBarBytes * static_cast<size_t>(std::max(depth, 0)) +
         kTextBytes * text_bytes;
}

// The second pass: the structure and decoration of every line, one line
// after the other, each as one guarded step.
class LineDecorator {
 public:
  // `precise` holds the file's structure for the precise analysis; null
  // for the classic one, which finds it line by line.
  //
  // With `placed`, the file's anchors in line order as an earlier pass
  // found them: each line ends with its own, no function is looked for and
  // the source lines are left as they are. Without, the classic analysis
  // adds the functions it finds to result.FunctionList and their anchors to
  // found_anchors(), and re-indents the source lines in place (its search
  // for a function's header reads the earlier lines as the pass leaves
  // them); RestoreLines gives them back their first text. It then makes no
  // report line but adds up bound(), more than the lines can take (what
  // the form writes around a line being at most `around`).
  LineDecorator(LineStore& lines, bool plain, const Options& options, AnalysisResult& result,
                const PreciseStructure* precise, const std::vector<PlacedAnchor>* placed)
      : lines_(lines),
        plain_(plain),
        options_(options),
        result_(result),
        symbol_(options.Ifdef.empty() ? std::string(kDefaultIfdef) : options.Ifdef),
        java_(IsJava(result.Language)),
        prefixes_(result.MaxDepth, plain),
        functions_(lines),
        precise_(precise),
        placed_(placed) {}

  // Decorates source line `n` (from 1) into report_line(). Pending events
  // may run on `feedback` once, after the comments are stripped.
  void Decorate(size_t n, Feedback& feedback);

  // The report line that Decorate made, with the anchors `placed` gives it.
  const std::string& report_line() const { return report_line_; }

  // The anchors of the functions found, in the order they were found.
  std::vector<PlacedAnchor>& found_anchors() { return found_; }

  // Gives every line re-indented in place its first text again.
  void RestoreLines();

  // Without `placed`: more than the report lines decorated so far take.
  size_t bound() const { return bound_; }
  void set_around(size_t around) { around_ = around; }

 private:
  // The text line `n` shows: its re-indented text when it is a corner line
  // that begins with a blank. Sets `markup` to the bytes of markup the text
  // begins with.
  std::string_view Reindent(size_t n, LineKind kind, int level, size_t& markup);
  // Adds a function found on line `n` to the index and keeps its anchor.
  void NoteFunction(const FunctionDetector::Found& found);
  // Ends the report line of line `n` with the anchors placed on it.
  void AppendPlacedAnchors(size_t n);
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
  const std::vector<PlacedAnchor>* placed_;
  size_t next_placed_ = 0;  // the next of *placed_ to place
  std::vector<PlacedAnchor> found_;
  size_t bound_ = 0;
  size_t around_ = kReportBytesPerLine;
  // A line re-indented in place: its first text was `blanks` blanks and
  // what now follows the first `head` bytes.
  struct Reindented {
    uint32_t index;
    uint32_t blanks;
    uint32_t head;
  };
  std::vector<Reindented> reindented_lines_;
  std::string code_;  // the line without its comment
  std::string prefix_;
  std::string reindented_;  // a re-indented text made aside
  std::string report_line_;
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
  size_t markup = 0;
  const std::string_view text = Reindent(n, kind, built.level, markup);
  const bool finding = placed_ == nullptr;
  if (finding) functions_.NoteLine(n);

  report_line_.clear();
  if (finding) bound_ += LineBound(text.size(), depth_, around_);
  if (IsDirectiveLine(code)) {
    // A directive line is its text alone, escaped in HTML form.
    if (!finding && plain_) {
      report_line_.assign(text);
    } else if (!finding) {
      AppendEscapedSource(text, markup, report_line_);
    }
  } else {
    FunctionDetector::Found found;
    if (finding && functions_.Detect(n, kind, depth_, java_, comment_, found)) NoteFunction(found);
    ReportLineParts parts;
    parts.number = n;
    parts.shown_depth = depth_ + built.offset;
    result_.DeepestDepth = std::max(result_.DeepestDepth, parts.shown_depth);
    parts.prefix = prefix_;
    parts.text = text;
    parts.text_markup = markup;
    parts.comment = comment_;
    if (!finding) FormatReportLine(parts, plain_, options_.Comment, report_line_);
  }
  AppendPlacedAnchors(n);
}

void LineDecorator::DecoratePrecisely(size_t n, Feedback& feedback) {
  feedback.LetEventsRun();
  const PreciseLine& line = precise_->lines[n - 1];
  const LineKind kind = line.kind;
  prefix_.clear();
  const Prefix built = prefixes_.Build(kind, line.depth, prefix_);
  size_t markup = 0;
  const std::string_view text = Reindent(n, kind, built.level, markup);

  report_line_.clear();
  if (line.directive_text) {
    if (plain_) {
      report_line_.assign(text);
    } else {
      AppendEscapedSource(text, markup, report_line_);
    }
  } else {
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
  AppendPlacedAnchors(n);
}

std::string_view LineDecorator::Reindent(size_t n, LineKind kind, int level, size_t& markup) {
  markup = 0;
  const std::string_view line = lines_[n - 1];
  if (kind == LineKind::Plain || !line.starts_with(' ')) return line;
  if (placed_ != nullptr || precise_ != nullptr) {
    reindented_ = MarkIndentation(line, level, plain_, markup);
    return reindented_;
  }
  const size_t blanks = std::min(line.find_first_not_of(' '), line.size());
  const std::string text = MarkIndentation(line, level, plain_, markup);
  // The new text is the line's rest after `head` bytes that stand for its
  // leading blanks.
  // A source line is at most kLineBufferSize bytes and an index of lines
  // fits 32 bits (LineStore's sizes do too).
  reindented_lines_.push_back({static_cast<uint32_t>(n - 1), static_cast<uint32_t>(blanks),
                               static_cast<uint32_t>(plain_ ? blanks : markup)});
  lines_.Replace(n - 1, text);
  return lines_[n - 1];
}

void LineDecorator::RestoreLines() {
  std::string first;
  for (const Reindented& line : reindented_lines_) {
    first.assign(line.blanks, ' ');
    first.append(lines_[line.index].substr(line.head));
    lines_.Replace(line.index, first);
  }
  reindented_lines_.clear();
}

void LineDecorator::NoteFunction(const FunctionDetector::Found& found) {
  result_.FunctionList.push_back(found.entry);
  result_.FunctionAnchored.push_back(!plain_ && found.anchor_line >= 0);
  if (plain_ || found.anchor_line < 0) return;
  found_.push_back({static_cast<size_t>(found.anchor_line),
                    AnchorText(result_.FunctionList.size(), found.name)});
}

void LineDecorator::AppendPlacedAnchors(size_t n) {
  if (placed_ == nullptr) return;
  for (; next_placed_ < placed_->size() && (*placed_)[next_placed_].line < n; ++next_placed_) {
    if ((*placed_)[next_placed_].line == n - 1) report_line_.append((*placed_)[next_placed_].text);
  }
}

// The anchors in the order of their lines; those of one line in the order
// they were found, as each is appended to its line's end.
void SortByLine(std::vector<PlacedAnchor>& anchors) {
  std::stable_sort(anchors.begin(), anchors.end(),
                   [](const PlacedAnchor& a, const PlacedAnchor& b) { return a.line < b.line; });
}

// The function index, the anchors and the deepest depth shown of the
// precise analysis, from its structure alone: a function is taken on the
// line after the one its body opens on, when that line is not a directive
// shown as its text (the functions after one that is are left out, as the
// line-by-line pass always left them).
void PlacePreciseFunctions(const PreciseStructure& precise, bool plain, AnalysisResult& result,
                           std::vector<PlacedAnchor>& anchors) {
  const std::vector<FoundDefinition>& functions = precise.functions;
  // At most one entry and anchor for each function found: room for them
  // all at once, and not twice as much as growth one by one may leave.
  result.FunctionList.reserve(result.FunctionList.size() + functions.size());
  if (!plain) anchors.reserve(anchors.size() + functions.size());
  size_t next = 0;
  for (size_t n = 1; n <= precise.lines.size(); ++n) {
    const PreciseLine& line = precise.lines[n - 1];
    if (line.directive_text) continue;
    for (; next < functions.size() && functions[next].open_line + 1 == n; ++next) {
      const FoundDefinition& definition = functions[next];
      result.FunctionList.push_back(definition.entry);
      result.FunctionAnchored.push_back(!plain);
      // The anchor goes at the end of the line before the header, or of
      // the header's first line when it is the file's first.
      if (!plain) {
        anchors.push_back({definition.first_line == 0 ? 0 : definition.first_line - 1,
                           AnchorText(result.FunctionList.size(), definition.name)});
      }
    }
    const int offset = line.kind == LineKind::Close ? 1 : 0;
    result.DeepestDepth = std::max(result.DeepestDepth, line.depth + offset);
  }
  SortByLine(anchors);
}

// The running size of a report as the limit counts it: the report lines'
// own bytes, their anchors, and what the form writes around each line.
class ReportSizeCount {
 public:
  ReportSizeCount(ReportLineCost* line_cost, size_t limit)
      : line_cost_(line_cost != nullptr ? *line_cost : widest_), limit_(limit) {}

  void AddLine(std::string_view line) { total_ += line.size() + line_cost_.Around(line); }
  void AddBytes(size_t bytes) { total_ += bytes; }
  bool Fits() const { return total_ <= limit_; }

 private:
  FixedLineCost widest_{kReportBytesPerLine};
  ReportLineCost& line_cost_;
  const size_t limit_;
  size_t total_ = 0;
};

// The most `cost` writes around a line; null: the most any form writes.
size_t MostAround(const ReportLineCost* cost) {
  return cost != nullptr ? cost->Most() : kReportBytesPerLine;
}

// Runs `decorator` over every line only to count the report's size, with
// the yellow band; false as soon as the report passes the limit.
bool CountReport(LineDecorator& decorator, size_t count, Feedback& feedback,
                 ReportSizeCount& size) {
  for (size_t n = 1; n <= count; ++n) {
    feedback.ProgressBand(kBandYellow, static_cast<double>(n) / static_cast<double>(count));
    Guarded(feedback, "analyse line", [&] {
      decorator.Decorate(n, feedback);
      size.AddLine(decorator.report_line());
    });
    if (!size.Fits()) return false;
    feedback.LetEventsRun();
  }
  return true;
}

// More than the precise analysis's report of `lines` can take, from the
// first pass alone: LineBound of each line and the anchors. A report whose
// bound fits the limit is written without counting it first.
size_t PreciseReportBound(const LineStore& lines, const PreciseStructure& precise,
                          const std::vector<PlacedAnchor>& anchors, size_t around) {
  size_t bound = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    bound += LineBound(lines[i].size(), precise.lines[i].depth, around);
  }
  for (const PlacedAnchor& anchor : anchors) bound += anchor.text.size();
  return bound;
}

// The number of lines of a source: one per LF, and a last one without.
size_t LineCount(std::string_view bytes) {
  size_t lines = 0;
  for (size_t at = 0; (at = FindByte(bytes, '\n', at)) != std::string_view::npos; ++at) ++lines;
  return lines + (!bytes.empty() && bytes.back() != '\n' ? 1 : 0);
}

// Reads the `line_count` lines of `bytes` into `text`, whose index takes
// its full size at once; false when that failed. When `bytes` are those of
// `owner`, the lines may be read within it.
bool ReadSourceText(std::string_view bytes, size_t line_count, ReadBuffer* owner,
                    const Options& options, CodePage& code_page, Feedback& feedback,
                    AnalysisResult& result, SourceText& text) {
  bool done = false;
  Guarded(feedback, "read source", [&] {
    // The code page the source is read in can depend on all of its bytes,
    // and so can what the user is told about them.
    CodePage& page = code_page.SourceCodePage(bytes);
    text.lines.Reserve(line_count);
    // The precise analysis finds the file's depth itself.
    const bool estimate_depth = options.Analysis != AnalysisKind::kPrecise;
    if (owner != nullptr) {
      ReadOwnSourceLines(*owner, options.Tab, page, feedback, text, estimate_depth);
    } else {
      ReadSourceLines(bytes, options.Tab, page, feedback, text, estimate_depth);
    }
    done = true;
    result.Decoding.code_page = page.name();
    result.Decoding.undecodable_bytes = text.undecodable_bytes;
    // Bytes read in place are changed only where every byte decoded.
    result.Decoding.decodes_as_cp932 =
        text.undecodable_bytes > 0 && code_page.DecodesAsCp932(bytes);
  });
  return done;
}

}  // namespace

size_t ReportLineCost::Most() const { return kReportBytesPerLine; }

// What the report lines are made from once the first pass is done: the
// source's lines, its structure and the anchors, and the decorator that
// makes one line after the other.
class PreparedReport final : public ReportLineStream {
 public:
  // `page_alone`: nothing but the page's writer reads the analysis, so
  // the functions found go once they stand in the index and the anchors.
  // The precise pass keeps its tokens in `lexed` when it is given.
  PreparedReport(const Options& options, bool plain, bool page_alone, LexedSource* lexed)
      : options_(options), plain_(plain), page_alone_(page_alone), lexed_(lexed) {}

  std::string_view NextLine(Feedback& feedback) override {
    if (decorator_ == nullptr || made_ >= text_.lines.size()) return {};
    const size_t n = ++made_;
    return Guarded(feedback, "analyse line", [&] { decorator_->Decorate(n, feedback); })
               ? std::string_view(decorator_->report_line())
               : std::string_view();
  }

  // Reads the source and runs the first pass into `result`, up to the size
  // check; the lines are then ready to be made.
  // `bytes` (of `line_count` lines) is kept with the lines when it is
  // `owner`'s.
  AnalysisOutcome Prepare(std::string_view bytes, size_t line_count, ReadBuffer* owner,
                          CodePage& code_page, Feedback& feedback, AnalysisResult& result,
                          size_t max_report_bytes, ReportLineCost* line_cost);

  size_t line_count() const { return text_.lines.size(); }
  const LineStore& lines() const { return text_.lines; }
  const PreciseStructure* structure() const { return precise() ? &precise_ : nullptr; }
  bool page_alone() const { return page_alone_; }
  std::string_view source_line(size_t i) const {
    return i < text_.lines.size() ? text_.lines[i] : std::string_view();
  }
  // Whether a pass before the lines are made drew the yellow band (the
  // classic analysis's search for functions, or a count of the report).
  bool counted() const { return counted_; }

 private:
  bool precise() const { return options_.Analysis == AnalysisKind::kPrecise; }
  std::unique_ptr<LineDecorator> Decorator(AnalysisResult& result, bool placing) {
    return std::make_unique<LineDecorator>(text_.lines, plain_, options_, result,
                                           precise() ? &precise_ : nullptr,
                                           placing ? &anchors_ : nullptr);
  }
  // The precise analysis's structure, index and anchors; false when its
  // report passes the limit.
  bool PrepareFromStructure(Feedback& feedback, AnalysisResult& result, ReportSizeCount& size,
                            size_t max_report_bytes, const ReportLineCost* line_cost);
  // The classic analysis's first pass, which finds the functions line by
  // line; the report is counted too when its bound passes the limit. False
  // when the report passes the limit.
  bool FindClassicFunctions(Feedback& feedback, AnalysisResult& result, ReportSizeCount& size,
                            size_t max_report_bytes, const ReportLineCost* line_cost);

  const Options options_;  // a copy: the caller's may end before the report is written
  ReadBuffer bytes_;       // the source's bytes when they are the analysis's own
  const bool plain_;
  const bool page_alone_;
  LexedSource* const lexed_;
  SourceText text_;
  PreciseStructure precise_;
  std::vector<PlacedAnchor> anchors_;
  bool counted_ = false;
  std::unique_ptr<LineDecorator> decorator_;
  size_t made_ = 0;  // the lines given so far
};

bool PreparedReport::PrepareFromStructure(Feedback& feedback, AnalysisResult& result,
                                          ReportSizeCount& size, size_t max_report_bytes,
                                          const ReportLineCost* line_cost) {
  Guarded(feedback, "analyse structure", [&] {
    AnalyseStructure(text_.lines, IsJava(result.Language),
                     options_.Ifdef.empty() ? std::string_view(kDefaultIfdef) : options_.Ifdef,
                     precise_, lexed_);
  });
  if (precise_.lines.size() != text_.lines.size()) precise_.lines.assign(text_.lines.size(), {});
  result.MaxDepth = precise_.max_depth;
  PlacePreciseFunctions(precise_, plain_, result, anchors_);
  // The functions now stand in the index and the anchors; the lines are
  // made from the structure's lines alone.
  if (page_alone_) std::vector<FoundDefinition>().swap(precise_.functions);
  if (PreciseReportBound(text_.lines, precise_, anchors_, MostAround(line_cost)) <=
      max_report_bytes) {
    return true;
  }
  // The report may pass the limit: made once only to count it.
  counted_ = true;
  std::unique_ptr<LineDecorator> counting = Decorator(result, true);
  return CountReport(*counting, text_.lines.size(), feedback, size);
}

bool PreparedReport::FindClassicFunctions(Feedback& feedback, AnalysisResult& result,
                                          ReportSizeCount& size, size_t max_report_bytes,
                                          const ReportLineCost* line_cost) {
  counted_ = true;
  std::unique_ptr<LineDecorator> finding = Decorator(result, false);
  finding->set_around(MostAround(line_cost));
  const size_t count = text_.lines.size();
  for (size_t n = 1; n <= count; ++n) {
    feedback.ProgressBand(kBandYellow, static_cast<double>(n) / static_cast<double>(count));
    Guarded(feedback, "analyse line", [&] { finding->Decorate(n, feedback); });
    feedback.LetEventsRun();
  }
  size_t bound = finding->bound();
  for (const PlacedAnchor& anchor : finding->found_anchors()) bound += anchor.text.size();
  anchors_ = std::move(finding->found_anchors());
  SortByLine(anchors_);
  Guarded(feedback, "restore lines", [&] { finding->RestoreLines(); });
  if (bound <= max_report_bytes) return true;
  // The report may pass the limit: made once only to count it.
  std::unique_ptr<LineDecorator> counting = Decorator(result, true);
  return CountReport(*counting, count, feedback, size);
}

AnalysisOutcome PreparedReport::Prepare(std::string_view bytes, size_t line_count,
                                        ReadBuffer* owner, CodePage& code_page, Feedback& feedback,
                                        AnalysisResult& result, size_t max_report_bytes,
                                        ReportLineCost* line_cost) {
  const bool read =
      ReadSourceText(bytes, line_count, owner, options_, code_page, feedback, result, text_);
  // The lines may be views of the bytes: the bytes live as long as they.
  if (owner != nullptr) bytes_ = std::move(*owner);
  if (!read) {
    // An unreadable file leaves the result of an empty file.
    text_.lines.Clear();
    text_.MaxDepth = 2;
  }
  result.MaxDepth = text_.MaxDepth;
  feedback.LetEventsRun();

  ReportSizeCount size(line_cost, max_report_bytes);
  const bool fits = precise()
                        ? PrepareFromStructure(feedback, result, size, max_report_bytes, line_cost)
                        : FindClassicFunctions(feedback, result, size, max_report_bytes, line_cost);
  if (!fits) return AnalysisOutcome::kReportTooLarge;
  result.ReportLineCount = text_.lines.size();
  decorator_ = Decorator(result, true);
  return read ? AnalysisOutcome::kAnalysed : AnalysisOutcome::kUnreadable;
}

namespace {

// Makes `prepared`'s lines into result.ReportLines, with the yellow band
// unless an earlier pass drew it already, and the two end entries.
void HoldLines(PreparedReport& prepared, Feedback& feedback, AnalysisResult& result) {
  const size_t count = prepared.line_count();
  Guarded(feedback, "reserve report lines", [&] { result.ReportLines.Reserve(count + 2); });
  for (size_t n = 1; n <= count; ++n) {
    if (!prepared.counted()) {
      feedback.ProgressBand(kBandYellow, static_cast<double>(n) / static_cast<double>(count));
    }
    const std::string_view line = prepared.NextLine(feedback);
    // Every source line has its report entry, empty when its step failed.
    if (!Guarded(feedback, "analyse line", [&] { result.ReportLines.Append(line); })) {
      Guarded(feedback, "empty report line", [&] { result.ReportLines.AppendEmpty(1); });
    }
    if (!prepared.counted()) feedback.LetEventsRun();
  }
  Guarded(feedback, "end entries", [&] { result.ReportLines.AppendEmpty(2); });
}

}  // namespace

SourceAnalysis::SourceAnalysis() = default;
SourceAnalysis::~SourceAnalysis() = default;

AnalysisOutcome SourceAnalysis::Analyse(std::string_view bytes, ReadBuffer* owner,
                                        const std::string& path, bool plain, const Options& options,
                                        CodePage& code_page, Feedback& feedback,
                                        size_t max_report_bytes, ReportLineCost* line_cost) {
  prepared_.reset();
  lexed_ = LexedSource();
  result_.Language = LanguageOf(path, options);
  Reset(result_);
  feedback.LetEventsRun();
  // Every report line takes at least its line end: a source of more lines
  // than the limit has bytes is refused before its lines are made (a file
  // of millions of empty lines would take gigabytes first).
  const size_t line_count = LineCount(bytes);
  if (line_count > max_report_bytes) {
    ResetToEmptyFile(result_, feedback);
    return AnalysisOutcome::kReportTooLarge;
  }
  // A file read here is analysed for its page alone.
  auto prepared = std::make_unique<PreparedReport>(options, plain, owner != nullptr,
                                                   keep_lexed_ ? &lexed_ : nullptr);
  const AnalysisOutcome outcome = prepared->Prepare(bytes, line_count, owner, code_page, feedback,
                                                    result_, max_report_bytes, line_cost);
  if (outcome == AnalysisOutcome::kReportTooLarge) {
    ResetToEmptyFile(result_, feedback);
    return outcome;
  }
  prepared_ = std::move(prepared);
  result_.LineStream = prepared_.get();
  return outcome;
}

AnalysisOutcome SourceAnalysis::AnalyseFile(FileSystem& files, const std::string& path, bool plain,
                                            const Options& options, CodePage& code_page,
                                            Feedback& feedback, size_t max_report_bytes,
                                            ReportLineCost* line_cost, FileStatus* read) {
  prepared_.reset();
  result_.LineStream = nullptr;
  result_.Language = LanguageOf(path, options);
  ReadBuffer buffer;
  FileStatus status = files.ReadFile(path, max_report_bytes, buffer);
  if (!status.ok()) {
    ResetToEmptyFile(result_, feedback);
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
  // The bytes are read into lines, and not held while the report is made.
  return Analyse(buffer.bytes(), &buffer, path, plain, options, code_page, feedback,
                 max_report_bytes, line_cost);
}

AnalysisOutcome SourceAnalysis::AnalyseBytes(std::string_view bytes, const std::string& path,
                                             bool plain, const Options& options,
                                             CodePage& code_page, Feedback& feedback,
                                             size_t max_report_bytes, ReportLineCost* line_cost) {
  return Analyse(bytes, nullptr, path, plain, options, code_page, feedback, max_report_bytes,
                 line_cost);
}

std::string_view SourceAnalysis::SourceLine(size_t i) const {
  return prepared_ != nullptr ? prepared_->source_line(i) : std::string_view();
}

const LineStore* SourceAnalysis::Lines() const {
  return prepared_ != nullptr ? &prepared_->lines() : nullptr;
}

LexedSource SourceAnalysis::TakeLexedSource() { return std::exchange(lexed_, LexedSource()); }

const std::vector<FoundDefinition>* SourceAnalysis::PreciseFunctions() const {
  const PreciseStructure* structure =
      prepared_ != nullptr && !prepared_->page_alone() ? prepared_->structure() : nullptr;
  return structure != nullptr ? &structure->functions : nullptr;
}

void SourceAnalysis::HoldReport(Feedback& feedback, AnalysisResult& result) {
  result.ReportLines.Clear();
  if (prepared_ != nullptr) {
    HoldLines(*prepared_, feedback, result);
  } else {
    result.ReportLines.AppendEmpty(2);
  }
  result.ReportLineCount = result_.ReportLineCount;
  result.FunctionList = std::move(result_.FunctionList);
  result.FunctionAnchored = std::move(result_.FunctionAnchored);
  result.MaxDepth = result_.MaxDepth;
  result.DeepestDepth = result_.DeepestDepth;
  result.Language = result_.Language;
  result.Decoding = result_.Decoding;
  result.LineStream = nullptr;
  prepared_.reset();
  Reset(result_);
}

AnalysisOutcome AnalyseSourceFile(FileSystem& files, const std::string& path, bool plain,
                                  const Options& options, CodePage& code_page, Feedback& feedback,
                                  AnalysisResult& result, size_t max_report_bytes,
                                  ReportLineCost* line_cost, FileStatus* read) {
  SourceAnalysis analysis;
  const AnalysisOutcome outcome = analysis.AnalyseFile(files, path, plain, options, code_page,
                                                       feedback, max_report_bytes, line_cost, read);
  analysis.HoldReport(feedback, result);
  return outcome;
}

AnalysisOutcome AnalyseSourceBytes(std::string_view bytes, const std::string& path, bool plain,
                                   const Options& options, CodePage& code_page, Feedback& feedback,
                                   AnalysisResult& result, size_t max_report_bytes,
                                   ReportLineCost* line_cost) {
  SourceAnalysis analysis;
  const AnalysisOutcome outcome = analysis.AnalyseBytes(bytes, path, plain, options, code_page,
                                                        feedback, max_report_bytes, line_cost);
  analysis.HoldReport(feedback, result);
  return outcome;
}

}  // namespace brenok
