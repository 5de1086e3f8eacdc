#ifndef BRENOK_ANALYSIS_LINE_FORMAT_H_
#define BRENOK_ANALYSIS_LINE_FORMAT_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "analysis/scanning.h"

namespace brenok {

// One source line on its way into the report.
struct ReportLineParts {
  size_t number = 0;        // the source line number, from 1
  int shown_depth = 0;      // Depth plus the prefix's offset
  std::string_view prefix;  // the tree prefix, in the report's form
  std::string_view text;    // the line's current text (after re-indentation)
  size_t text_markup = 0;   // leading bytes of `text` that are the program's own markup
  CommentState comment;     // BlockOpen after the line, CommentLead of the line
};

// Appends the report line to `out`. Plain form: " 00012:03" + prefix +
// text. HTML form: the number in blue, the depth in green, then prefix and
// the escaped text, with comments in green when `colour_comments` is on.
void FormatReportLine(const ReportLineParts& parts, bool plain, bool colour_comments,
                      std::string& out);

// Appends `text` for an HTML page: the first `markup` bytes (the program's
// own re-indentation tag) as they are, everything after escaped, so that no
// source text can become markup.
void AppendEscapedSource(std::string_view text, size_t markup, std::string& out);

}  // namespace brenok

#endif  // BRENOK_ANALYSIS_LINE_FORMAT_H_
