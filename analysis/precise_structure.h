#ifndef BRENOK_ANALYSIS_PRECISE_STRUCTURE_H_
#define BRENOK_ANALYSIS_PRECISE_STRUCTURE_H_

#include <cstddef>
#include <string_view>
#include <vector>

#include "analysis/definition_finder.h"
#include "analysis/line_store.h"
#include "analysis/nesting.h"
#include "analysis/scanning.h"
#include "analysis/source_lexer.h"

namespace brenok {

// The structure of one line as the precise analysis sees it.
// Eight bytes, as a file of millions of lines holds one per line: the
// depth first, then the one-byte fields.
struct PreciseLine {
  int depth = 0;  // the nesting depth after the line
  LineKind kind = LineKind::Plain;
  // BlockOpen after the line and CommentLead of the line, for the colouring.
  CommentState comment;
  // A conditional directive ("#ifdef", "#ifndef", "#else", "#endif"): its
  // report line is its text alone.
  bool directive_text = false;
};
static_assert(sizeof(PreciseLine) == 8);

// The structure of a whole file: every line and the functions in the order
// their bodies open.
struct PreciseStructure {
  std::vector<PreciseLine> lines;
  std::vector<FoundDefinition> functions;
  int max_depth = 2;  // the deepest nesting of any line, at least 2
};

// Analyses `lines` (Java when `java`, else C/C++) into `out`. Every brace
// outside comments, literals and directives counts; the lines of the branch
// that `symbol` excludes, as the classic analysis follows conditionals,
// count for nothing. Each branch of a conditional starts from the nesting
// before it, and the first branch that counts leaves the nesting after it. A line with more "{"
// than "}" opens (Open), one with fewer closes (Close); one whose braces balance with a "}" first,
// or that holds a "case" or "default" label, is Middle. When `lexed` is
// given, the pass's tokens of every line (those of excluded branches too)
// and what the lexing says of each line are kept there, the same as
// LexSource gives, for a later pass over the same lines.
void AnalyseStructure(const LineStore& lines, bool java, std::string_view symbol,
                      PreciseStructure& out, LexedSource* lexed = nullptr);

}  // namespace brenok

#endif  // BRENOK_ANALYSIS_PRECISE_STRUCTURE_H_
