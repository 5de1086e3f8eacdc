#include "analysis/source_lexer.h"

#include <array>
#include <string>

namespace brenok {
namespace {

// What each byte can be in code, looked up once per byte: the scans of
// words and numbers take most of the lexing.
constexpr uint8_t kWordStartByte = 1;  // a letter, "_", "$" or a byte of a non-ASCII character
constexpr uint8_t kDigitByte = 2;

constexpr std::array<uint8_t, 256> kByteClasses = [] {
  std::array<uint8_t, 256> classes{};
  for (int c = 0; c < 256; ++c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$' || c >= 0x80) {
      classes[c] = kWordStartByte;
    } else if (c >= '0' && c <= '9') {
      classes[c] = kDigitByte;
    }
  }
  return classes;
}();

bool IsWordStart(unsigned char c) { return (kByteClasses[c] & kWordStartByte) != 0; }
bool IsDigit(unsigned char c) { return (kByteClasses[c] & kDigitByte) != 0; }
bool IsWordChar(unsigned char c) { return kByteClasses[c] != 0; }

// What is open at the end of a line.
enum class Open : uint8_t {
  kNothing,
  kBlockComment,
  kLineComment,  // a "//" comment spliced onto the next line
  kString,       // a string spliced onto the next line
  kChar,         // a character literal spliced onto the next line
  kRawString,    // a C++ raw string, ended by ")" delimiter "\""
  kTextBlock,    // a Java text block, ended by three quotes
};

class Lexer {
 public:
  explicit Lexer(bool java) : java_(java) {}

  // Lexes line `n`, appending its tokens to `tokens`.
  void LexLine(uint32_t n, std::string_view s, std::vector<Token>& tokens, LexedLine& info);

 private:
  // Each Continue* goes on with an open construct from `at`; it returns the
  // position after its end, or s.size() with open_ still set.
  size_t ContinueBlockComment(std::string_view s, size_t at);
  size_t ContinueQuoted(std::string_view s, size_t at, char quote);
  size_t ContinueRawString(std::string_view s, size_t at);
  size_t ContinueTextBlock(std::string_view s, size_t at);
  // Lexes one token or gap of code at `at`; returns the position after it.
  size_t LexCode(std::string_view s, size_t at);
  size_t LexWord(std::string_view s, size_t at);
  size_t LexNumber(std::string_view s, size_t at);
  size_t LexPunct(std::string_view s, size_t at);
  // Starts a literal whose opening quote is at `quote`; `at` is its start.
  size_t StartLiteral(std::string_view s, size_t at, size_t quote);
  void Emit(size_t begin, size_t end, TokenKind kind);

  const bool java_;
  std::vector<Token>* tokens_ = nullptr;  // of the line being lexed
  Open open_ = Open::kNothing;
  std::string delimiter_;  // of the open raw string: ")" delimiter "\""
  bool in_directive_ = false;
  bool spaced_ = true;
  uint32_t line_ = 0;
};

// Inlined into each caller: a call per token costs about as much as the
// token's own append.
[[gnu::always_inline]] inline void Lexer::Emit(size_t begin, size_t end, TokenKind kind) {
  if (in_directive_) return;
  tokens_->push_back(
      {line_, static_cast<uint32_t>(begin), static_cast<uint32_t>(end - begin), kind, spaced_});
  spaced_ = false;
}

size_t Lexer::ContinueBlockComment(std::string_view s, size_t at) {
  const size_t end = s.find("*/", at);
  if (end == std::string_view::npos) return s.size();
  open_ = Open::kNothing;
  return end + 2;
}

size_t Lexer::ContinueQuoted(std::string_view s, size_t at, char quote) {
  for (size_t i = at; i < s.size(); ++i) {
    if (s[i] == '\\') {
      ++i;
    } else if (s[i] == quote) {
      open_ = Open::kNothing;
      return i + 1;
    }
  }
  return s.size();
}

size_t Lexer::ContinueRawString(std::string_view s, size_t at) {
  const size_t end = s.find(delimiter_, at);
  if (end == std::string_view::npos) return s.size();
  open_ = Open::kNothing;
  return end + delimiter_.size();
}

size_t Lexer::ContinueTextBlock(std::string_view s, size_t at) {
  for (size_t i = at; i < s.size(); ++i) {
    if (s[i] == '\\') {
      ++i;
    } else if (s.compare(i, 3, "\"\"\"") == 0) {
      open_ = Open::kNothing;
      return i + 3;
    }
  }
  return s.size();
}

size_t Lexer::StartLiteral(std::string_view s, size_t at, size_t quote) {
  size_t end;
  if (java_ && s.compare(quote, 3, "\"\"\"") == 0) {
    open_ = Open::kTextBlock;
    end = ContinueTextBlock(s, quote + 3);
  } else {
    open_ = s[quote] == '"' ? Open::kString : Open::kChar;
    end = ContinueQuoted(s, quote + 1, s[quote]);
  }
  Emit(at, end, TokenKind::kLiteral);
  return end;
}

size_t Lexer::LexWord(std::string_view s, size_t at) {
  size_t i = at;
  while (i < s.size() && IsWordChar(static_cast<unsigned char>(s[i]))) ++i;
  if (java_ || i >= s.size() || (s[i] != '"' && s[i] != '\'')) {
    Emit(at, i, TokenKind::kWord);
    return i;
  }
  const std::string_view word = s.substr(at, i - at);
  const bool prefix = word == "L" || word == "u" || word == "U" || word == "u8";
  const bool raw = word == "R" || word == "LR" || word == "uR" || word == "UR" || word == "u8R";
  if (raw && s[i] == '"') {
    // R"delimiter( ... )delimiter": at most 16 characters of delimiter.
    const size_t paren = s.find('(', i + 1);
    if (paren != std::string_view::npos && paren - i - 1 <= 16 &&
        s.substr(i + 1, paren - i - 1).find_first_of(" )\\\t\"") == std::string_view::npos) {
      delimiter_.assign(")").append(s.substr(i + 1, paren - i - 1)).append("\"");
      open_ = Open::kRawString;
      const size_t end = ContinueRawString(s, paren + 1);
      Emit(at, end, TokenKind::kLiteral);
      return end;
    }
  }
  if (prefix) return StartLiteral(s, at, i);
  Emit(at, i, TokenKind::kWord);
  return i;
}

size_t Lexer::LexNumber(std::string_view s, size_t at) {
  size_t i = at + 1;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (IsWordChar(c) || c == '.') {
      ++i;
    } else if ((c == '+' || c == '-') && (s[i - 1] | 0x20) == 'e') {
      ++i;  // an exponent's sign (hexadecimal floats' "p" is rare enough)
    } else if ((c == '+' || c == '-') && (s[i - 1] | 0x20) == 'p' && (s[at + 1] | 0x20) == 'x') {
      ++i;
    } else if (c == '\'' && !java_ && i + 1 < s.size() &&
               IsWordChar(static_cast<unsigned char>(s[i + 1]))) {
      i += 2;  // a digit separator
    } else {
      break;
    }
  }
  Emit(at, i, TokenKind::kNumber);
  return i;
}

size_t Lexer::LexPunct(std::string_view s, size_t at) {
  const char c = s[at];
  const char d = at + 1 < s.size() ? s[at + 1] : '\0';
  size_t size = 1;
  if ((c == ':' && d == ':') || (c == '-' && d == '>') || (c == '&' && d == '&') ||
      (c == '|' && d == '|') || (c == '+' && d == '+') || (c == '-' && d == '-')) {
    size = 2;
  } else if (d == '=' && std::string_view("=!<>+-*/%&|^").find(c) != std::string_view::npos) {
    size = 2;  // "==" and the compound assignments: no lone "="
  }
  Emit(at, at + size, TokenKind::kPunct);
  return at + size;
}

size_t Lexer::LexCode(std::string_view s, size_t at) {
  const unsigned char c = static_cast<unsigned char>(s[at]);
  const char d = at + 1 < s.size() ? s[at + 1] : '\0';
  if (c == ' ' || c == '\t' || c == '\f' || c == '\v') {
    spaced_ = true;
    size_t end = at + 1;
    while (end < s.size() && (s[end] == ' ' || s[end] == '\t')) ++end;
    return end;
  }
  if (IsWordStart(c)) return LexWord(s, at);  // the most common first
  if (c == '/' && d == '/') {
    spaced_ = true;
    open_ = Open::kLineComment;
    return s.size();
  }
  if (c == '/' && d == '*') {
    spaced_ = true;
    open_ = Open::kBlockComment;
    return ContinueBlockComment(s, at + 2);
  }
  if (IsDigit(c) || (c == '.' && IsDigit(static_cast<unsigned char>(d)))) return LexNumber(s, at);
  if (c == '"' || c == '\'') return StartLiteral(s, at, at);
  return LexPunct(s, at);
}

void Lexer::LexLine(uint32_t n, std::string_view s, std::vector<Token>& tokens, LexedLine& info) {
  tokens_ = &tokens;
  line_ = n;
  spaced_ = true;
  info.comment_lead = open_ == Open::kBlockComment;
  info.in_directive = in_directive_;
  size_t at = 0;
  while (at < s.size() && (s[at] == ' ' || s[at] == '\t')) ++at;
  if (open_ == Open::kNothing && at < s.size()) {
    if (s[at] == '#' && !in_directive_ && !java_) {
      in_directive_ = true;
      info.directive = true;
      info.in_directive = true;
    }
    if (s.compare(at, 2, "//") == 0) info.comment_lead = true;
  }
  while (at < s.size()) {
    switch (open_) {
      case Open::kNothing:
        at = LexCode(s, at);
        break;
      case Open::kBlockComment:
        at = ContinueBlockComment(s, at);
        break;
      case Open::kLineComment:
        at = s.size();
        break;
      case Open::kString:
        at = ContinueQuoted(s, at, '"');
        break;
      case Open::kChar:
        at = ContinueQuoted(s, at, '\'');
        break;
      case Open::kRawString:
        at = ContinueRawString(s, at);
        break;
      case Open::kTextBlock:
        at = ContinueTextBlock(s, at);
        break;
    }
  }
  // A backslash at the end of a line splices the next line onto it: a
  // "//" comment, a literal or a directive goes on there (not in Java).
  // A directive also goes on over the lines of a block comment in it.
  const bool spliced = !java_ && !s.empty() && s.back() == '\\';
  if (!spliced) {
    if (open_ != Open::kBlockComment) in_directive_ = false;
    if (open_ == Open::kLineComment || open_ == Open::kString || open_ == Open::kChar) {
      open_ = Open::kNothing;  // an unterminated literal ends with its line
    }
  }
  info.block_open = open_ == Open::kBlockComment;
}

}  // namespace

class LineLexer::State : public Lexer {
 public:
  using Lexer::Lexer;
};

LineLexer::LineLexer(bool java) : state_(std::make_unique<State>(java)) {}

LineLexer::~LineLexer() = default;

LexedLine LineLexer::Lex(uint32_t n, std::string_view text, std::vector<Token>& tokens) {
  LexedLine info;
  state_->LexLine(n, text, tokens, info);
  return info;
}

void LexSource(const LineStore& lines, bool java, std::vector<Token>& tokens,
               std::vector<LexedLine>& info) {
  tokens.clear();
  // About one token for every five bytes of code: one allocation for most files.
  tokens.reserve(lines.TextBytes() / 5 + 16);
  info.assign(lines.size(), LexedLine());
  LineLexer lexer(java);
  for (size_t n = 0; n < lines.size(); ++n) {
    info[n] = lexer.Lex(static_cast<uint32_t>(n), lines[n], tokens);
  }
}

}  // namespace brenok
