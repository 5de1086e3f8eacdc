#ifndef BRENOK_ANALYSIS_FUNCTIONS_H_
#define BRENOK_ANALYSIS_FUNCTIONS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/line_store.h"
#include "analysis/nesting.h"
#include "analysis/scanning.h"

namespace brenok {

// Finds function definitions during the second pass. A block that opens at
// level 1 in C/C++, or at level 2 in Java, is taken as a function body; the
// header is the nearest line at or above the opening line that holds an
// opening parenthesis outside literals and comments, and the return type
// and name come from the text before that parenthesis.
//
// The nearest header is kept up to date line by line, so that the search
// costs the same whatever the distance to the header.
class FunctionDetector {
 public:
  // What an opening line gave.
  struct Found {
    std::string entry;  // type, one blank, name
    std::string name;
    // The 0-based report line that takes the function's anchor, or -1 when
    // it lies before the first line.
    int64_t anchor_line = -1;
  };

  // `lines` are the source lines as the second pass leaves them.
  explicit FunctionDetector(const LineStore& lines) : lines_(lines) {}

  // Notes line n (from 1) once its text is final for the pass, before
  // Detect is asked about it. Every line is noted, in order.
  void NoteLine(size_t n);

  // Asks whether line n, of `kind` with Depth `depth` after it, opens a
  // function body. `comment` is the running comment state after line n;
  // the scans of earlier lines work on a copy of it. `java` chooses level 2.
  bool Detect(size_t n, LineKind kind, int depth, bool java, const CommentState& comment,
              Found& found);

 private:
  enum class HeaderForm : uint8_t { kNone, kWholeList, kListContinues };
  struct Header {
    size_t line;
    HeaderForm form;
  };
  // The first earlier line, from `j` upwards, whose code part is not empty,
  // scanning with `state` (updated as the scans go); 0 when none.
  size_t FindNameLine(size_t j, CommentState& state);
  std::string_view Line(size_t n) const { return lines_[n - 1]; }

  const LineStore& lines_;
  Header last_header_{0, HeaderForm::kNone};
  // Remembered upward scans: for line j and a starting BlockOpen, the line
  // found (+1, 0 for none) and the BlockOpen after it, packed. Made at the
  // first scan over more than a few lines: shorter scans cost little when
  // they are made again, and most files have none longer, so they hold no
  // table of 8 bytes a line.
  std::vector<uint32_t> scans_;
};

}  // namespace brenok

#endif  // BRENOK_ANALYSIS_FUNCTIONS_H_
