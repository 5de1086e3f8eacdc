#include "analysis/precise_structure.h"

#include <algorithm>

#include "analysis/source_lexer.h"

namespace brenok {
namespace {

// What the tokens of one line say about its structure.
struct LineBraces {
  int opens = 0;
  int closes = 0;
  char first = 0;      // the first brace of the line
  bool label = false;  // "case" or "default" before a ":"
  bool label_word = false;
};

LineKind KindOf(const LineBraces& braces) {
  const int net = braces.opens - braces.closes;
  if (net > 0) return LineKind::Open;
  if (net < 0) return LineKind::Close;
  if ((braces.opens > 0 && braces.first == '}') || braces.label) return LineKind::Middle;
  return LineKind::Plain;
}

// The lines the conditionals leave out, as the classic analysis follows them.
std::vector<bool> SkippedLines(const LineStore& lines, const std::vector<LexedLine>& info,
                               std::string_view symbol, std::vector<bool>& directive_text) {
  std::vector<bool> skipped(lines.size(), false);
  directive_text.assign(lines.size(), false);
  ConditionalState conditional;
  std::string code;
  for (size_t n = 0; n < lines.size(); ++n) {
    if (info[n].directive) {
      CommentState comment;
      StripComments(lines[n], comment, code);
      UpdateConditional(code, symbol, conditional);
      directive_text[n] = IsDirectiveLine(code);
    }
    skipped[n] = conditional.BranchSkipped;
  }
  return skipped;
}

}  // namespace

void AnalyseStructure(const LineStore& lines, bool java, std::string_view symbol,
                      PreciseStructure& out) {
  std::vector<Token> tokens;
  std::vector<LexedLine> info;
  LexSource(lines, java, tokens, info);
  std::vector<bool> directive_text;
  const std::vector<bool> skipped = SkippedLines(lines, info, symbol, directive_text);

  out.lines.assign(lines.size(), PreciseLine());
  out.functions.clear();
  std::vector<LineBraces> braces(lines.size());
  DefinitionFinder finder(lines, java);
  for (const Token& token : tokens) {
    if (skipped[token.line]) continue;
    finder.Feed(token, out.functions);
    LineBraces& line = braces[token.line];
    const std::string_view text = TokenText(lines, token);
    if (token.kind == TokenKind::kPunct) {
      if (text == "{" || text == "}") {
        (text == "{" ? line.opens : line.closes) += 1;
        if (line.first == 0) line.first = text[0];
      } else if (text == ":" && line.label_word) {
        line.label = true;
      }
    } else if (token.kind == TokenKind::kWord && (text == "case" || text == "default")) {
      line.label_word = true;
    }
  }

  int depth = 0;
  int deepest = 2;
  for (size_t n = 0; n < lines.size(); ++n) {
    PreciseLine& line = out.lines[n];
    line.comment.CommentLead = info[n].comment_lead;
    line.comment.BlockOpen = info[n].block_open;
    line.directive_text = directive_text[n];
    line.kind = KindOf(braces[n]);
    depth += braces[n].opens - braces[n].closes;
    line.depth = depth;
    deepest = std::max(deepest, depth);
  }
  out.max_depth = deepest;
}

}  // namespace brenok
