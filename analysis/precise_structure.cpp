#include "analysis/precise_structure.h"

#include <algorithm>
#include <string>
#include <vector>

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

// Follows the conditionals as the classic analysis does, one directive
// line at a time.
class ConditionalFollower {
 public:
  explicit ConditionalFollower(std::string_view symbol) : symbol_(symbol) {}

  // Takes the directive line `text`; true when it is a conditional
  // directive, whose report line is its text alone.
  bool Directive(std::string_view text) {
    CommentState comment;
    StripComments(text, comment, code_);
    UpdateConditional(code_, symbol_, conditional_);
    return IsDirectiveLine(code_);
  }
  // The lines from the last directive on count for nothing.
  bool skipped() const { return conditional_.BranchSkipped; }

 private:
  const std::string_view symbol_;
  ConditionalState conditional_;
  std::string code_;
};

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

// The braces and labels of one line's tokens.
LineBraces BracesOf(const LineStore& lines, const std::vector<Token>& tokens) {
  LineBraces braces;
  for (const Token& token : tokens) {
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
  return braces;
}

}  // namespace

void AnalyseStructure(const LineStore& lines, bool java, std::string_view symbol,
                      PreciseStructure& out, LexedSource* lexed) {
  out.lines.assign(lines.size(), PreciseLine());
  out.functions.clear();
  if (lexed != nullptr) {
    lexed->tokens.clear();
    lexed->tokens.reserve(lines.TextBytes() / 5 + 16);
    lexed->lines.assign(lines.size(), LexedLine());
  }
  LineLexer lexer(java);
  ConditionalFollower conditionals(symbol);
  StructureFollower follower(lines, java, out);
  std::vector<Token> tokens;  // of one line
  int deepest = 2;
  for (size_t n = 0; n < lines.size(); ++n) {
    tokens.clear();
    const LexedLine info = lexer.Lex(static_cast<uint32_t>(n), lines[n], tokens);
    if (lexed != nullptr) {
      lexed->tokens.insert(lexed->tokens.end(), tokens.begin(), tokens.end());
      lexed->lines[n] = info;
    }
    PreciseLine& line = out.lines[n];
    if (info.directive) {
      line.directive_text = conditionals.Directive(lines[n]);
      follower.Directive(n, !conditionals.skipped());
    }
    LineBraces braces;
    if (!conditionals.skipped()) {
      for (const Token& token : tokens) follower.Feed(token);
      braces = BracesOf(lines, tokens);
    }
    line.comment.CommentLead = info.comment_lead;
    line.comment.BlockOpen = info.block_open;
    line.kind = KindOf(braces);
    follower.Move(braces.opens - braces.closes);
    line.depth = follower.depth();
    deepest = std::max(deepest, line.depth);
  }
  out.max_depth = deepest;
}

}  // namespace brenok
