#ifndef BRENOK_ANALYSIS_ANALYSIS_RESULT_H_
#define BRENOK_ANALYSIS_ANALYSIS_RESULT_H_

#include <cstddef>
#include <string>
#include <vector>

#include "analysis/line_store.h"
#include "analysis/source_language.h"

namespace brenok {

// How the bytes of a source were decoded.
struct SourceDecoding {
  std::string code_page;          // the name of the code page the source was read in
  size_t undecodable_bytes = 0;   // the bytes that did not decode in it
  bool decodes_as_cp932 = false;  // when some did not: every byte decodes in CP932
};

// Everything the analysis of one source file leaves for the report writers.
struct AnalysisResult {
  // One decorated report line per source line, in source order: entry k is
  // the report line of source line k + 1, in plain or HTML form. Holds
  // ReportLineCount + 2 entries; the last two are always empty.
  LineStore ReportLines;
  // The number of report lines, equal to the number of source lines.
  size_t ReportLineCount = 0;
  // The function index in order of discovery; entry k (numbered from 1) is
  // FunctionList[k - 1]: a return type (possibly empty, possibly several
  // words), one blank, and a name holding no blank.
  std::vector<std::string> FunctionList;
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
