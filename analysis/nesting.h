#ifndef BRENOK_ANALYSIS_NESTING_H_
#define BRENOK_ANALYSIS_NESTING_H_

#include <string_view>

namespace brenok {

// The structural kind of a line.
enum class LineKind : unsigned char {
  Plain,   // no block boundary
  Open,    // opens a block: Depth was raised by 1
  Close,   // closes a block: Depth was lowered by 1
  Middle,  // closes and reopens a block ("} else {"), or a case/default label
};

// Conditional compilation for one symbol. Only one level is followed: the
// first "#ifdef"/"#ifndef" starts it and the first "#endif" ends it.
struct ConditionalState {
  bool InConditional = false;
  bool BranchTaken = false;    // the lines belong to the branch the symbol selects
  bool BranchSkipped = false;  // the lines belong to the branch the symbol excludes
};

// Updates `state` from the code part of one line ("#ifdef", "#ifndef",
// "#endif", "#else", each found outside literals; the symbol is a
// case-sensitive substring test).
void UpdateConditional(std::string_view code, std::string_view symbol, ConditionalState& state);

// The kind of an active line from its code part, changing `depth` by at
// most one; a line of an excluded branch is Plain and leaves `depth` alone.
// "CASE" or "DEFAULT" in any letter case before the first colon makes a
// label (Middle).
LineKind ClassifyLine(std::string_view code, const ConditionalState& state, int& depth);

// True for a line whose code part holds "#ifdef", "#ifndef", "#else" or
// "#endif" outside literals: its report line is its text alone.
bool IsDirectiveLine(std::string_view code);

}  // namespace brenok

#endif  // BRENOK_ANALYSIS_NESTING_H_
