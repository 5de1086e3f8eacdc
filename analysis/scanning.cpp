/*
 * Splits lines into code and comment and weighs their braces by scanning characters. StripComments
 * finds the comment marks through FindUnquoted, so that marks inside double quotes start no
 * comment, and keeps the open-block flag in the caller's state; the lines of a file must therefore
 * pass through in order with one state. BraceBalance takes a single line and carries nothing over.
 */
#include "analysis/scanning.h"

#include "platform/ascii_text.h"
#include "platform/byte_search.h"

namespace brenok {

size_t FindPlain(std::string_view s, std::string_view p) {
  size_t at = FindBytes(s, p);
  return at == std::string_view::npos ? 0 : at + 1;
}

size_t FindUnquoted(std::string_view s, std::string_view p) {
  const size_t first = FindBytes(s, p);
  if (first == std::string_view::npos) return 0;
  // With no quote before the first occurrence, that occurrence stands
  // outside every literal (most lines take this way).
  if (p.empty() || (p[0] != '"' && FindByte(s.substr(0, first), '"') == std::string_view::npos)) {
    return first + 1;
  }
  const size_t n = s.size();
  bool inside = false;
  for (size_t i = 0; i < n; ++i) {
    const char c = s[i];
    if (!inside) {
      if (c == '"') inside = true;
    } else if (c == '"') {
      // A doubled quote keeps the literal open at its first quote only.
      if (!(i + 1 < n && s[i + 1] == '"')) inside = false;
    } else if (c == '\\') {
      ++i;  // the character after a backslash is skipped
      continue;
    }
    // Quotes are handled before this test, so a `p` that begins with a quote can match at a
    // closing quote but not at an opening one.
    if (!inside && s[i] == p[0] && s.compare(i, p.size(), p) == 0) return i + 1;
  }
  return 0;
}

std::string StripComments(std::string_view s, CommentState& state) {
  std::string code;
  StripComments(s, state, code);
  return code;
}

void StripComments(std::string_view s, CommentState& state, std::string& code) {
  // Set before the flag can change, so the line that closes a block still counts as begun inside
  // it.
  state.CommentLead = state.BlockOpen;
  code.clear();
  if (!state.BlockOpen && FindByte(s, '/') == std::string_view::npos) {
    code.assign(s);  // no comment can start (most lines)
    return;
  }
  const std::string_view trimmed = TrimBlanks(s);
  auto before = [&](size_t k) { return s.substr(0, k - 1); };
  // The bounds test matters because substr throws for a start past the end.
  auto from = [&](size_t k) { return k - 1 < s.size() ? s.substr(k - 1) : std::string_view(); };

  if (!state.BlockOpen) {
    const size_t line = FindUnquoted(s, "//");
    const size_t block = FindUnquoted(s, "/*");
    if (line > 0 && !(block > 0 && block < line)) {
      if (trimmed.starts_with("//")) {
        state.CommentLead = true;
        return;
      }
      code.assign(before(line));
      return;
    }
    if (block == 0) {
      code.assign(s);
      return;
    }
    const size_t end = FindUnquoted(s, "*/");
    if (trimmed.starts_with("/*")) {
      if (end > 0) {
        // `end` is the 1-based position of the "*", so end + 2 is the first character after the
        // mark.
        if (!trimmed.ends_with("*/")) code.assign(from(end + 2));
        return;
      }
      state.BlockOpen = true;
      return;
    }
    code.assign(before(block));
    if (end > 0) {
      if (!trimmed.ends_with("*/")) code.append(from(end + 2));
      return;
    }
    state.BlockOpen = true;
    return;
  }

  const size_t end = FindUnquoted(s, "*/");
  // The whole line is comment: `code` stays empty and the block stays open.
  if (end == 0) return;
  const size_t line = FindPlain(s, "//");
  if (line > 0 && line < end) return;  // "//" before "*/": the block stays open
  state.BlockOpen = false;
  if (!trimmed.ends_with("*/")) code.assign(from(end + 2));
}

BraceBalanceResult BraceBalance(std::string_view s) {
  bool inside = false;
  int opening = 0;
  int closing = 0;
  char first = 0;
  for (char c : s) {
    if (c == '"') {
      inside = !inside;
    } else if (!inside && (c == '{' || c == '}')) {
      (c == '{' ? opening : closing) += 1;
      if (first == 0) first = c;
    }
  }
  if (opening + closing == 0) return kNoBrace;
  if (opening == closing) return first == '}' ? kBalancedCloseFirst : kBalanced;
  // Only the direction is told, not the amount: "}}" gives the same result as "}".
  return opening > closing ? kMoreOpen : kMoreClose;
}

}  // namespace brenok
