#include "analysis/nesting.h"

#include <string>

#include "analysis/scanning.h"
#include "analysis/text_rules.h"
#include "platform/byte_search.h"

namespace brenok {

void UpdateConditional(std::string_view code, std::string_view symbol, ConditionalState& state) {
  if (FindByte(code, '#') == std::string_view::npos) return;  // no directive at all
  if (FindUnquoted(code, "#ifdef") > 0 && !state.InConditional) {
    state.InConditional = true;
    if (FindUnquoted(code, symbol) > 0) {
      state.BranchTaken = true;
      state.BranchSkipped = false;
    }
  }
  if (FindUnquoted(code, "#ifndef") > 0 && !state.InConditional) {
    state.InConditional = true;
    if (FindUnquoted(code, symbol) > 0) {
      state.BranchTaken = false;
      state.BranchSkipped = true;
    }
  }
  if (FindUnquoted(code, "#endif") > 0 && state.InConditional) {
    state = ConditionalState{};
  }
  if (FindUnquoted(code, "#else") > 0 && state.InConditional) {
    state.BranchSkipped = state.BranchTaken;
    state.BranchTaken = !state.BranchTaken;
  }
}

LineKind ClassifyLine(std::string_view code, const ConditionalState& state, int& depth) {
  if (state.BranchSkipped) return LineKind::Plain;
  LineKind kind = LineKind::Plain;
  // Most lines hold no brace at all: one search says so.
  if (FindAnyByte(code, "{}") != std::string_view::npos &&
      (FindUnquoted(code, "{") > 0 || FindUnquoted(code, "}") > 0)) {
    switch (BraceBalance(code)) {
      case kBalancedCloseFirst:
        kind = LineKind::Middle;
        break;
      case kMoreOpen:
        ++depth;
        kind = LineKind::Open;
        break;
      case kMoreClose:
        --depth;
        kind = LineKind::Close;
        break;
      case kNoBrace:
      case kBalanced:
        break;
    }
  }
  // Upper-casing changes no colon, quote, backslash, "/" or "*", nor the
  // length of the text: look for the colon first, and upper-case only the
  // text before it, where a label word must end (a word of letters cannot
  // hold the colon), in lines that have one.
  const size_t colon = FindUnquoted(code, ":");
  if (colon == 0) return kind;
  const std::string upper = UpperCase(code.substr(0, colon - 1));
  for (std::string_view word : {std::string_view("CASE"), std::string_view("DEFAULT")}) {
    const size_t x = FindUnquoted(upper, word);
    if (x == 0) continue;
    // A label is not taken when it stands inside a block comment that a
    // line comment follows (a missing text counts as position 0).
    const bool in_comment = FindUnquoted(code, "//") > x && FindUnquoted(code, "/*") < x &&
                            FindUnquoted(code, "*/") > x;
    if (!in_comment) kind = LineKind::Middle;
  }
  return kind;
}

bool IsDirectiveLine(std::string_view code) {
  if (FindByte(code, '#') == std::string_view::npos) return false;
  for (std::string_view word : {"#ifdef", "#ifndef", "#else", "#endif"}) {
    if (FindUnquoted(code, word) > 0) return true;
  }
  return false;
}

}  // namespace brenok
