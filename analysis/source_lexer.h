#ifndef BRENOK_ANALYSIS_SOURCE_LEXER_H_
#define BRENOK_ANALYSIS_SOURCE_LEXER_H_

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "analysis/line_store.h"

namespace brenok {

// The lexing of the precise analysis: C, C++ and Java as the languages
// define them, one file at a time. Comments, string and character literals
// (with their escapes and prefixes), C++ raw strings with any delimiter,
// Java text blocks, digit separators and line splices are recognised, so
// that nothing inside them counts as code. In C and C++ a directive (a line
// that begins with "#", with the lines its trailing backslashes continue it
// onto) gives no token.

enum class TokenKind : uint8_t {
  kWord,     // an identifier or keyword
  kNumber,   // a number, digit separators included
  kLiteral,  // a string, character, raw string or text block literal
  kPunct,    // an operator or punctuator: "{", "::", "->", "==", ...
};

// One token. A literal that runs onto later lines keeps only the part on
// its first line.
struct Token {
  uint32_t line;   // 0-based source line
  uint32_t begin;  // byte offset in the line
  uint32_t size;   // bytes on that line
  TokenKind kind;
  bool spaced;  // blanks, a comment or a line end stand before it
};

// What the lexing says about one source line.
struct LexedLine {
  bool comment_lead = false;  // it begins inside a block comment or is a whole "//" comment
  bool block_open = false;    // a block comment is open at its end
  bool directive = false;     // it begins a directive (C and C++)
  bool in_directive = false;  // it begins or continues a directive
};

// Lexes a file one line after the other, from its first line, carrying
// what is open at a line's end (a comment, a literal, a directive) to the
// next: for a pass that takes each line's tokens as it comes to the line,
// without holding the tokens of the whole file.
class LineLexer {
 public:
  // Lexes as Java when `java`, else as C/C++.
  explicit LineLexer(bool java);
  ~LineLexer();
  LineLexer(const LineLexer&) = delete;
  LineLexer& operator=(const LineLexer&) = delete;

  // Lexes `text`, 0-based line `n` of the file and the next after the last
  // one lexed, appending its tokens to `tokens`.
  LexedLine Lex(uint32_t n, std::string_view text, std::vector<Token>& tokens);

 private:
  class State;
  std::unique_ptr<State> state_;
};

// The tokens of a whole file, in source order, and what the lexing says
// about each of its lines.
struct LexedSource {
  std::vector<Token> tokens;
  std::vector<LexedLine> lines;
};

// Lexes every line of `lines` as Java when `java`, else as C/C++, into
// `tokens` (in source order) and `info` (one entry per line); both are
// replaced.
void LexSource(const LineStore& lines, bool java, std::vector<Token>& tokens,
               std::vector<LexedLine>& info);

// The text of `token` in `lines`.
inline std::string_view TokenText(const LineStore& lines, const Token& token) {
  return lines[token.line].substr(token.begin, token.size);
}

}  // namespace brenok

#endif  // BRENOK_ANALYSIS_SOURCE_LEXER_H_
