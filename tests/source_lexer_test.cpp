#include "analysis/source_lexer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brenok {
namespace {

LineStore LinesOf(const std::vector<std::string>& texts) {
  LineStore lines;
  for (const std::string& text : texts) lines.Append(text);
  return lines;
}

// The tokens as "kind:text" with W, N, L and P for the kinds.
std::vector<std::string> Tokens(const LineStore& lines, const std::vector<Token>& tokens) {
  std::vector<std::string> out;
  for (const Token& token : tokens) {
    const char kind = "WNLP"[static_cast<int>(token.kind)];
    out.push_back(std::string(1, kind) + ":" + std::string(TokenText(lines, token)));
  }
  return out;
}

TEST(LexSource, LiteralsAndNumbersAreSingleTokens) {
  struct Case {
    bool java;
    std::string line;
    std::vector<std::string> tokens;
  } cases[] = {
      {false,
       "c = '\"' + '\\'' + L'x' + u8'{';",
       {"W:c", "P:=", "L:'\"'", "P:+", "L:'\\''", "P:+", "L:L'x'", "P:+", "L:u8'{'", "P:;"}},
      {false,
       "n = 1'000'000 + 0x1p-3 + .5e+2;",
       {"W:n", "P:=", "N:1'000'000", "P:+", "N:0x1p-3", "P:+", "N:.5e+2", "P:;"}},
      {false,
       "s = R\"x()\")x\" \"a\\\"{\";",
       {"W:s", "P:=", "L:R\"x()\")x\"", "L:\"a\\\"{\"", "P:;"}},
      {false,
       "a::b->c == d && e += f",
       {"W:a", "P:::", "W:b", "P:->", "W:c", "P:==", "W:d", "P:&&", "W:e", "P:+=", "W:f"}},
      {true,
       "char c = '\"'; int n = 1_000;",
       {"W:char", "W:c", "P:=", "L:'\"'", "P:;", "W:int", "W:n", "P:=", "N:1_000", "P:;"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const LineStore lines = LinesOf({c.line});
    std::vector<Token> tokens;
    std::vector<LexedLine> info;
    LexSource(lines, c.java, tokens, info);
    EXPECT_EQ(Tokens(lines, tokens), c.tokens);
  }
}

// What each line says for the colouring and the directives.
TEST(LexSource, CommentAndDirectiveStateOfEachLine) {
  const LineStore lines = LinesOf({
      "int a; /* opens",        // 0
      "  still */ int b;",      // 1: begins inside the comment
      "  // a whole comment",   // 2
      "#define M(x) \\",        // 3: a directive, continued
      "  { x; }",               // 4: continues it
      "char *s = \"a\\",        // 5: a string spliced onto the next line
      "} still the string\";",  // 6
  });
  std::vector<Token> tokens;
  std::vector<LexedLine> info;
  LexSource(lines, false, tokens, info);
  ASSERT_EQ(info.size(), 7u);
  EXPECT_TRUE(info[0].block_open && !info[0].comment_lead);
  EXPECT_TRUE(info[1].comment_lead && !info[1].block_open);
  EXPECT_TRUE(info[2].comment_lead);
  EXPECT_TRUE(info[3].directive && info[3].in_directive);
  EXPECT_TRUE(info[4].in_directive && !info[4].directive);
  EXPECT_FALSE(info[5].in_directive || info[6].in_directive);
  // No token of the directive, none for the comment, one literal over two lines.
  EXPECT_EQ(Tokens(lines, tokens),
            (std::vector<std::string>{"W:int", "W:a", "P:;", "W:int", "W:b", "P:;", "W:char", "P:*",
                                      "W:s", "P:=", "L:\"a\\", "P:;"}));
}

}  // namespace
}  // namespace brenok
