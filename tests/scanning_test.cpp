#include "analysis/scanning.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brenok {
namespace {

TEST(FindUnquoted, SkipsDoubleQuotedLiterals) {
  struct Case {
    std::string s;
    std::string p;
    size_t position;
  } cases[] = {
      {"puts(\"{\");", "{", 0},          // the only brace is quoted
      {"puts(\"{\"); {", "{", 12},       // the brace after the literal
      {R"(s = "a\"{";)", "{", 0},        // an escaped quote keeps the literal open
      {R"(c = '"'; if (x) {)", "{", 0},  // a lone quote in a character literal never closes
      // A doubled quote closes the literal at its second quote: what follows
      // stands outside, and the next quote opens a literal again.
      {R"(s = "a""{b" {)", "{", 9},
      {R"(s = "a""b" {)", "{", 0},
      {"x // y", "//", 3},
      {"\"//\" x", "//", 0},
      {"abc", "", 1},
      {"", "x", 0},
      {"{", "{", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(FindUnquoted(c.s, c.p), c.position) << c.s;
}

TEST(BraceBalance, ClassifiesLinesByTheirBraces) {
  struct Case {
    std::string s;
    int balance;
  } cases[] = {
      {"} else {", kBalancedCloseFirst},
      {"{ y = 1; }", kBalanced},
      {"if (a) { if (b) {", kMoreOpen},
      {"}", kMoreClose},
      {"x = 1;", kNoBrace},
      {"s = \"{\";", kNoBrace},
      {"}}}{", kMoreClose},
      // A backslash does not escape for this scan: the literal ends early.
      {R"(s = "\"{";)", kMoreOpen},
  };
  for (const Case& c : cases) EXPECT_EQ(BraceBalance(c.s), c.balance) << c.s;
}

// Runs StripComments over consecutive lines of one file.
std::vector<std::string> Strip(const std::vector<std::string>& lines,
                               std::vector<bool>* leads = nullptr) {
  CommentState state;
  std::vector<std::string> out;
  for (const std::string& line : lines) {
    out.push_back(StripComments(line, state));
    if (leads) leads->push_back(state.CommentLead);
  }
  return out;
}

TEST(StripComments, RemovesTheFirstCommentOfEachLine) {
  struct Case {
    std::vector<std::string> lines;
    std::vector<std::string> code;
  } cases[] = {
      {{"x = 1; // note"}, {"x = 1; "}},
      {{"a /* b */ c"}, {"a  c"}},
      {{"a /* b */"}, {"a "}},
      {{"/* a */ b /* c */"}, {""}},  // starts and ends with a comment
      {{"/* a */ b"}, {" b"}},
      {{"s = \"//\"; t"}, {"s = \"//\"; t"}},
      {{"x /* open", "inside", "still */ y", "z"}, {"x ", "", " y", "z"}},
      {{"/* open", "a // b */ c", "d */ e"}, {"", "", " e"}},  // "//" before "*/" keeps it open
      {{"a /* b */ c /* d */ e"}, {"a  c /* d */ e"}},         // only the first comment
      {{"a /* b */ c // d"}, {"a  c // d"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Strip(c.lines), c.code) << c.lines[0];
}

TEST(StripComments, CommentLeadMarksWholeLineAndInnerComments) {
  std::vector<bool> leads;
  Strip({"   // whole line", "x; // tail", "/* open", "in", "*/ x", "y"}, &leads);
  EXPECT_EQ(leads, (std::vector<bool>{true, false, false, true, true, false}));
}

}  // namespace
}  // namespace brenok
