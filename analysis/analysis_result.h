#ifndef BRENOK_ANALYSIS_ANALYSIS_RESULT_H_
#define BRENOK_ANALYSIS_ANALYSIS_RESULT_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/line_store.h"
#include "analysis/source_language.h"
#include "platform/feedback.h"

namespace brenok {

// How the bytes of a source were decoded.
struct SourceDecoding {
  std::string code_page;          // the name of the code page the source was read in
  size_t undecodable_bytes = 0;   // the bytes that did not decode in it
  bool decodes_as_cp932 = false;  // when some did not: every byte decodes in CP932
};

// Hands a writer the report lines of one analysed source one at a time, in
// source order: each line is made when it is asked for, so that a report is
// never held whole.
class ReportLineStream {
 public:
  virtual ~ReportLineStream() = default;
  // The report line of the next source line (of the first at the first
  // call), valid until the next call. The empty text for a line whose
  // making failed (the skip is told to `feedback`), and once every line was
  // given.
  virtual std::string_view NextLine(Feedback& feedback) = 0;
};

// Everything the analysis of one source file leaves for the report writers.
struct AnalysisResult {
  // One decorated report line per source line, in source order: entry k is
  // the report line of source line k + 1, in plain or HTML form. Holds
  // ReportLineCount + 2 entries; the last two are always empty.
  // Empty while LineStream is set.
  LineStore ReportLines;
  // When set, the report lines are made as a writer asks for them, once
  // each and in order, instead of being held in ReportLines. Not owned: it
  // belongs to the SourceAnalysis that made the result.
  ReportLineStream* LineStream = nullptr;
  // The number of report lines, equal to the number of source lines.
  size_t ReportLineCount = 0;
  // The function index in order of discovery; entry k (numbered from 1) is
  // FunctionList[k - 1]: a return type (possibly empty, possibly several
  // words), one blank, and a name holding no blank.
  std::vector<std::string> FunctionList;
  // For each FunctionList entry, whether its anchor (AppendFunctionAnchor)
  // ends a report line: always in HTML form unless the header lies before
  // the first line, never in plain form.
  std::vector<bool> FunctionAnchored;
  // The deepest brace nesting of the first pass, at least 2.
  int MaxDepth = 2;
  // The deepest nesting depth shown on any report line (0 without lines).
  int DeepestDepth = 0;
  // kLanguageC or kLanguageJava.
  std::string Language = kLanguageC;
  // How the source was decoded, for the front end to tell the user.
  SourceDecoding Decoding;
};

}  // namespace brenok

#endif  // BRENOK_ANALYSIS_ANALYSIS_RESULT_H_
