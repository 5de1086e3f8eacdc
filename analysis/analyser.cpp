#include "analysis/analyser.h"

#include <string>

#include "analysis/functions.h"
#include "analysis/guarded.h"
#include "analysis/html_escape.h"
#include "analysis/line_format.h"
#include "analysis/nesting.h"
#include "analysis/prefix.h"
#include "analysis/scanning.h"
#include "analysis/source_reading.h"
#include "analysis/text_rules.h"
#include "platform/file_open.h"

namespace brenok {
namespace {

void Reset(AnalysisResult& result) {
  result.ReportLines.Clear();
  result.ReportLineCount = 0;
  result.FunctionList.clear();
  result.MaxDepth = 2;
}

// A path matched by both lists is Java; one matched by neither is C.
std::string LanguageOf(const std::string& path, const Options& options) {
  if (HasRegisteredExtension(path, options.JAVA)) return "J";
  return "C";
}

// The second pass: structure and decoration of every line.
void DecorateLines(LineStore& lines, bool plain, const Options& options, Feedback& feedback,
                   AnalysisResult& result) {
  const std::string symbol = options.Ifdef.empty() ? std::string(kDefaultIfdef) : options.Ifdef;
  const bool java = result.Language == "J";
  const size_t count = lines.size();
  CommentState comment;
  ConditionalState conditional;
  int depth = 0;
  PrefixBuilder prefixes(result.MaxDepth, plain);
  FunctionDetector functions(lines);
  std::string prefix;
  std::string report_line;
  std::string pending_anchor;

  for (size_t n = 1; n <= count; ++n) {
    feedback.ProgressBand(kBandYellow, static_cast<double>(n) / static_cast<double>(count));
    Guarded([&] {
      const std::string code = StripComments(lines[n - 1], comment);
      feedback.LetEventsRun();
      UpdateConditional(code, symbol, conditional);
      const LineKind kind = ClassifyLine(code, conditional, depth);
      prefix.clear();
      const Prefix built = prefixes.Build(kind, depth, prefix);

      size_t markup = 0;
      if (kind != LineKind::Plain && lines[n - 1].starts_with(' ')) {
        lines.Replace(n - 1, MarkIndentation(lines[n - 1], built.level, plain, markup));
      }
      const std::string_view text = lines[n - 1];
      functions.NoteLine(n);

      report_line.clear();
      pending_anchor.clear();
      if (IsDirectiveLine(code)) {
        // A directive line is its text alone, escaped in HTML form.
        if (plain) {
          report_line.assign(text);
        } else {
          AppendEscapedSource(text, markup, report_line);
        }
      } else {
        FunctionDetector::Found found;
        if (functions.Detect(n, kind, depth, java, comment, found)) {
          result.FunctionList.push_back(found.entry);
          if (!plain && found.anchor_line >= 0) {
            std::string anchor = "<a name='" + std::to_string(result.FunctionList.size());
            AppendHtmlAttribute(found.name, anchor);
            anchor.append("'></a>");
            // The anchor may belong on this very line, which is not stored yet.
            if (static_cast<size_t>(found.anchor_line) == n - 1) {
              pending_anchor = std::move(anchor);
            } else {
              result.ReportLines.AppendTo(static_cast<size_t>(found.anchor_line), anchor);
            }
          }
        }
        ReportLineParts parts;
        parts.number = n;
        parts.shown_depth = depth + built.offset;
        parts.prefix = prefix;
        parts.text = text;
        parts.text_markup = markup;
        parts.comment = comment;
        FormatReportLine(parts, plain, options.Comment, report_line);
      }
      report_line.append(pending_anchor);
      result.ReportLines.Append(report_line);
    });
    // Every source line has its report entry, empty when its steps failed.
    if (result.ReportLines.size() < n)
      result.ReportLines.AppendEmpty(n - result.ReportLines.size());
    result.ReportLineCount = n;
    feedback.LetEventsRun();
  }
}

bool Analyse(ByteSource& source, const std::string& path, int plain, const Options& options,
             CodePage& code_page, Feedback& feedback, AnalysisResult& result) {
  result.Language = LanguageOf(path, options);
  Reset(result);
  feedback.LetEventsRun();

  SourceText text;
  bool read = false;
  Guarded([&] { read = ReadSourceLines(source, options.Tab, code_page, feedback, text); });
  if (!read) {
    // An unreadable file leaves the result of an empty file.
    text.lines.Clear();
    text.MaxDepth = 2;
  }
  result.MaxDepth = text.MaxDepth;
  feedback.LetEventsRun();

  DecorateLines(text.lines, plain != 0, options, feedback, result);
  Guarded([&] { result.ReportLines.AppendEmpty(2); });
  return read;
}

}  // namespace

bool AnalyseSourceFile(const std::string& path, int plain, const Options& options,
                       CodePage& code_page, Feedback& feedback, AnalysisResult& result) {
  FilePtr file = OpenFileForReading(path);
  if (!file) {
    result.Language = LanguageOf(path, options);
    Reset(result);
    result.ReportLines.AppendEmpty(2);
    return false;
  }
  FileByteSource source(file.get());
  return Analyse(source, path, plain, options, code_page, feedback, result);
}

void AnalyseSourceBytes(std::string_view bytes, const std::string& path, int plain,
                        const Options& options, CodePage& code_page, Feedback& feedback,
                        AnalysisResult& result) {
  MemoryByteSource source(bytes);
  Analyse(source, path, plain, options, code_page, feedback, result);
}

}  // namespace brenok
