/*
 * Remembers the latest line that looks like a function header, then turns it into a type, a name
 * and an anchor position when a block opens at the depth of a function body. If the parameter list
 * starts its own line, the name is searched for upwards, and long searches leave their results in
 * a table for later ones.
 */
#include "analysis/functions.h"

#include "analysis/text_rules.h"
#include "platform/ascii_text.h"

namespace brenok {

void FunctionDetector::NoteLine(size_t n) {
  const std::string_view line = Line(n);
  const size_t open = FindUnquoted(line, "(");
  if (open == 0) return;  // no parenthesis outside literals: never a header
  const size_t comment = FindUnquoted(line, "//");
  HeaderForm form = HeaderForm::kNone;
  if (FindUnquoted(line, ")") > 0) {
    // The whole parameter list on one line; a header unless a comment
    // starts before its parenthesis.
    const size_t block = FindUnquoted(line, "/*");
    if ((comment == 0 && block == 0) || open < comment || open < block)
      form = HeaderForm::kWholeList;
  } else if (FindPlain(line, ")") == 0) {
    // A parameter list that goes on below.
    const size_t plain_comment = FindPlain(line, "//");
    const size_t plain_block = FindPlain(line, "/*");
    if ((comment == 0 && plain_block == 0) || open < plain_comment ||
        FindPlain(line, "(") < plain_block) {
      form = HeaderForm::kListContinues;
    }
  }
  // A line that fits neither form leaves the earlier header standing, so a lone brace below a
  // header still finds it.
  if (form != HeaderForm::kNone) last_header_ = {n, form};
}

namespace {
// The longest scan that is not remembered.
constexpr size_t kShortScan = 64;
}  // namespace

size_t FunctionDetector::FindNameLine(size_t j, CommentState& state) {
  auto encode = [](size_t line, bool open) {
    return static_cast<uint32_t>(((line << 1) | (open ? 1u : 0u)) + 1);
  };
  std::vector<size_t> path;
  size_t found = 0;
  bool open_after = state.BlockOpen;
  bool open = state.BlockOpen;
  for (size_t line = j; line >= 1; --line) {
    // The block state is part of the key because the same line may strip to code or to nothing
    // depending on it.
    const size_t slot = 2 * line + (open ? 1 : 0);
    if (uint32_t known = scans_.empty() ? 0 : scans_[slot]; known != 0) {
      found = (known - 1) >> 1;
      open_after = ((known - 1) & 1) != 0;
      break;
    }
    path.push_back(slot);
    CommentState scan{open, false};
    const std::string code = StripComments(Line(line), scan);
    if (!TrimBlanks(code).empty()) {
      found = line;
      open_after = scan.BlockOpen;
      break;
    }
    open = scan.BlockOpen;
  }
  if (scans_.empty() && path.size() > kShortScan) scans_.assign(2 * (lines_.size() + 1), 0);
  if (!scans_.empty()) {
    // Each line passed on the way shares the answer, so a later search that reaches one in the
    // same state stops there.
    for (size_t slot : path) scans_[slot] = encode(found, open_after);
  }
  if (found > 0) state.BlockOpen = open_after;
  return found;
}

bool FunctionDetector::Detect(size_t n, LineKind kind, int depth, bool java,
                              const CommentState& comment, Found& found) {
  if (kind != LineKind::Open || depth != (java ? 2 : 1)) return false;
  if (FindUnquoted(TrimBlanks(Line(n)), "#define") > 0) return false;
  if (last_header_.form == HeaderForm::kNone) return false;

  size_t i = last_header_.line;
  CommentState scan = comment;
  std::string sig;
  const std::string code = StripComments(Line(i), scan);
  if (TrimBlanks(code).starts_with("(")) {
    // The name stands on a line above the parameter list.
    if (size_t j = i > 1 ? FindNameLine(i - 1, scan) : 0; j > 0) {
      sig = StripComments(TrimBlanks(Line(j)), scan);
      i = j;
    }
  } else {
    // FindPlain counts from 1: for "int f(int a)" it gives 6, which keeps the 5 characters "int
    // f".
    sig = Line(i).substr(0, FindPlain(Line(i), "(") - 1);
  }

  std::string_view s = TrimBlanks(sig);
  if (size_t tag = s.rfind("</font>"); tag != std::string_view::npos) s = s.substr(tag + 7);
  const TypeAndName parts = SplitTypeAndName(s);
  const std::string_view type = parts.type;
  const std::string_view name = TrimBlanks(parts.name);

  found.entry.assign(type).append(" ").append(name);
  found.name.assign(name);
  const int64_t anchor = last_header_.form == HeaderForm::kWholeList ? static_cast<int64_t>(n) - 2
                                                                     : static_cast<int64_t>(i) - 1;
  found.anchor_line = anchor < 0 ? -1 : anchor;
  return true;
}

}  // namespace brenok
