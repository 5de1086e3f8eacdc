#ifndef BRENOK_ANALYSIS_SCANNING_H_
#define BRENOK_ANALYSIS_SCANNING_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace brenok {

// The three lexical tools of the analysis. None of them parses C or Java:
// each is a character scan over one line, and single quotes mean nothing to
// them. Positions are 1-based; 0 means "not found".

// The comment state carried from line to line through one file.
struct CommentState {
  // A block comment opened by "/*" is open at the end of the last line.
  bool BlockOpen = false;
  // The line just scanned began inside an open block comment, or is a whole
  // "//" comment.
  bool CommentLead = false;
};

// The position of the first occurrence of `p` in `s` that starts outside a
// double-quoted literal, 0 when there is none. Inside a literal a backslash
// skips the next character, and a doubled quote keeps the literal open at
// its first quote and closes it at its second.
size_t FindUnquoted(std::string_view s, std::string_view p);

// The position of `p` in `s` by a plain search that ignores quotes, 0 when
// absent.
size_t FindPlain(std::string_view s, std::string_view p);

// The code part of `s`: the line without its first comment ("//" or a
// "/* */" block, which may have opened on an earlier line). Reads and
// updates `state`.
std::string StripComments(std::string_view s, CommentState& state);
// The same, into `code` (which it replaces): the analysis strips every line
// into one kept string instead of a new one per line.
void StripComments(std::string_view s, CommentState& state, std::string& code);

// What the braces outside double-quoted literals say (a quote flips the
// literal, no escapes): kNoBrace, kBalancedCloseFirst (as many "{" as "}",
// "}" first: "} else {"), kBalanced, kMoreOpen or kMoreClose.
enum BraceBalanceResult : int {
  kNoBrace = -999,
  kBalancedCloseFirst = -888,
  kBalanced = 0,
  kMoreOpen = 1,
  kMoreClose = -1,
};
BraceBalanceResult BraceBalance(std::string_view s);

}  // namespace brenok

#endif  // BRENOK_ANALYSIS_SCANNING_H_
