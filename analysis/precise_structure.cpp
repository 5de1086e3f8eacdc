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

// The word that names the directive on `line`: "if", "else", "define"...
std::string_view DirectiveWord(std::string_view line) {
  size_t at = line.find('#') + 1;
  while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
  size_t end = at;
  while (end < line.size() && line[end] >= 'a' && line[end] <= 'z') ++end;
  return line.substr(at, end - at);
}

// Follows the tokens of a file line by line. Each branch of a conditional
// starts from the structure before it, and the first branch whose lines
// count decides the structure after it, so that branches which open the
// same block in two ways ("#if A / f(a) { / #else / f(b) { / #endif")
// open it once.
class StructureFollower {
 public:
  StructureFollower(const LineStore& lines, bool java, PreciseStructure& out)
      : lines_(lines), finder_(lines, java), out_(out) {}

  // Takes the directive on line n; `counts` when the lines after it count.
  void Directive(size_t n, bool counts);
  // Feeds the tokens of one line and notes its braces.
  void Feed(const Token& token);
  int depth() const { return depth_; }
  void Move(int by) { depth_ += by; }

 private:
  struct Conditional {
    DefinitionFinder::Snapshot before;
    int depth_before;
    bool counted;  // the lines of the current branch count
    bool decided = false;
    DefinitionFinder::Snapshot after = {};
    int depth_after = 0;
  };
  void EndBranch(Conditional& conditional);

  const LineStore& lines_;
  DefinitionFinder finder_;
  PreciseStructure& out_;
  std::vector<Conditional> open_;
  int depth_ = 0;
};

void StructureFollower::EndBranch(Conditional& conditional) {
  if (conditional.counted && !conditional.decided) {
    conditional.after = finder_.Save();
    conditional.depth_after = depth_;
    conditional.decided = true;
  }
}

void StructureFollower::Directive(size_t n, bool counts) {
  const std::string_view word = DirectiveWord(lines_[n]);
  if (word == "if" || word == "ifdef" || word == "ifndef") {
    Conditional conditional{finder_.Save(), depth_, counts};
    open_.push_back(std::move(conditional));
  } else if ((word == "elif" || word == "else") && !open_.empty()) {
    Conditional& conditional = open_.back();
    EndBranch(conditional);
    // The lines of a branch that does not count change nothing: the depth
    // they show is the one before them.
    if (counts) {
      finder_.Restore(conditional.before);
      depth_ = conditional.depth_before;
    }
    conditional.counted = counts;
  } else if (word == "endif" && !open_.empty()) {
    Conditional& conditional = open_.back();
    EndBranch(conditional);
    finder_.Restore(conditional.decided ? conditional.after : conditional.before);
    depth_ = conditional.decided ? conditional.depth_after : conditional.depth_before;
    open_.pop_back();
  }
}

void StructureFollower::Feed(const Token& token) { finder_.Feed(token, out_.functions); }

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
  StructureFollower follower(lines, java, out);
  int deepest = 2;
  size_t next = 0;
  for (size_t n = 0; n < lines.size(); ++n) {
    if (info[n].directive) follower.Directive(n, !skipped[n]);
    LineBraces braces;
    for (; next < tokens.size() && tokens[next].line == n; ++next) {
      if (skipped[n]) continue;
      const Token& token = tokens[next];
      follower.Feed(token);
      const std::string_view text = TokenText(lines, token);
      if (token.kind == TokenKind::kPunct) {
        if (text == "{" || text == "}") {
          (text == "{" ? braces.opens : braces.closes) += 1;
          if (braces.first == 0) braces.first = text[0];
        } else if (text == ":" && braces.label_word) {
          braces.label = true;
        }
      } else if (token.kind == TokenKind::kWord && (text == "case" || text == "default")) {
        braces.label_word = true;
      }
    }
    PreciseLine& line = out.lines[n];
    line.comment.CommentLead = info[n].comment_lead;
    line.comment.BlockOpen = info[n].block_open;
    line.directive_text = directive_text[n];
    line.kind = KindOf(braces);
    follower.Move(braces.opens - braces.closes);
    line.depth = follower.depth();
    deepest = std::max(deepest, line.depth);
  }
  out.max_depth = deepest;
}

}  // namespace brenok
