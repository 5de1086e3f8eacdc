#include "analysis/nesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brenok {
namespace {

// The depth is the one after the line has been counted, so an opening line already shows the
// deeper level.
struct Step {
  LineKind kind;
  int depth;
};

// Feeds code parts through UpdateConditional and ClassifyLine in order.
std::vector<Step> Classify(const std::vector<std::string>& code,
                           const std::string& symbol = "WIN32") {
  ConditionalState state;
  int depth = 0;
  std::vector<Step> steps;
  for (const std::string& line : code) {
    // Must run before ClassifyLine, which reads the state to decide whether this line counts.
    UpdateConditional(line, symbol, state);
    LineKind kind = ClassifyLine(line, state, depth);
    steps.push_back({kind, depth});
  }
  return steps;
}

std::vector<int> Depths(const std::vector<Step>& steps) {
  std::vector<int> out;
  for (const Step& s : steps) out.push_back(s.depth);
  return out;
}

TEST(Conditional, TheSymbolChoosesWhichBranchCounts) {
  // In the first case "if (a) {" raises the depth to 1, #else shuts out "if (b) {", and the last
  // brace returns to 0. With DEBUG, which does not contain the symbol, both branches count and the
  // depth reaches 2.
  struct Case {
    const char* what;
    std::vector<std::string> code;
    std::vector<int> depths;
  } cases[] = {
      {"ifdef symbol",
       {"#ifdef WIN32", "if (a) {", "#else", "if (b) {", "#endif", "}"},
       {0, 1, 1, 1, 1, 0}},
      {"ifndef symbol",
       {"#ifndef WIN32", "if (a) {", "#else", "if (b) {", "#endif"},
       {0, 0, 0, 1, 1}},
      {"other symbol",
       {"#ifdef DEBUG", "if (a) {", "#else", "if (b) {", "#endif"},
       {0, 1, 1, 2, 2}},
      {"substring _WIN32", {"#ifndef _WIN32", "{", "#endif", "{"}, {0, 0, 0, 1}},
      {"substring WIN32_LEAN", {"#ifndef WIN32_LEAN_AND_MEAN", "{", "#endif"}, {0, 0, 0}},
      // The first #endif ends the followed conditional, even a nested one's.
      {"nested",
       {"#ifndef WIN32", "#ifdef X", "{", "#endif", "{", "#else", "{"},
       {0, 0, 0, 0, 1, 1, 2}},
      // #if and #elif are not followed.
      {"if", {"#if WIN32", "{", "#else", "{"}, {0, 1, 1, 2}},
  };
  for (const Case& c : cases) EXPECT_EQ(Depths(Classify(c.code)), c.depths) << c.what;

  // A symbol "def" is found in every #ifdef and #ifndef line.
  EXPECT_EQ(Depths(Classify({"#ifndef X", "{"}, "def")), (std::vector<int>{0, 0}));
}

TEST(Conditional, ExcludedLinesArePlainEvenWithLabels) {
  // Outside an excluded branch these two lines would be Open and Middle.
  auto steps = Classify({"#ifndef WIN32", "if (x) {", "case 1:", "#endif"});
  EXPECT_EQ(steps[1].kind, LineKind::Plain);
  EXPECT_EQ(steps[2].kind, LineKind::Plain);
  EXPECT_TRUE(IsDirectiveLine("#ifndef WIN32"));
  EXPECT_TRUE(IsDirectiveLine("  #endif /* x */"));
  EXPECT_FALSE(IsDirectiveLine("#if defined(X)"));
  EXPECT_FALSE(IsDirectiveLine("puts(\"#else\");"));
}

TEST(ClassifyLine, BracesAndLabels) {
  struct Case {
    std::string code;
    LineKind kind;
    int depth_change;
  } cases[] = {
      {"} else {", LineKind::Middle, 0},
      {"if (x) {", LineKind::Open, 1},
      {"}", LineKind::Close, -1},
      {"{ y = 1; }", LineKind::Plain, 0},
      {"case 1:", LineKind::Middle, 0},
      {"default:", LineKind::Middle, 0},
      {"switch (c) { case 1:", LineKind::Middle, 1},
      {"x = a ? b : c; case 2:", LineKind::Plain, 0},         // the first colon stands before CASE
      {"ok = isUpperCase(c) ? 1 : 0;", LineKind::Middle, 0},  // CASE inside an identifier
      {"Default :", LineKind::Middle, 0},
      {"x = \"case\" ? a : b;", LineKind::Plain, 0},  // CASE inside a literal is not found
      {"} }", LineKind::Close, -1},                   // at most one step per line
      {"CaSe 1:", LineKind::Middle, 0},
      {"s = \"a:\"; case 1:", LineKind::Middle, 0},  // a quoted colon is not the first
      {"/* case 1 */ y: // z", LineKind::Plain, 0},  // in a block comment a line comment follows
      {"/* case 1 */ y:", LineKind::Middle, 0},
  };
  for (const Case& c : cases) {
    ConditionalState state;
    int depth = 5;
    EXPECT_EQ(ClassifyLine(c.code, state, depth), c.kind) << c.code;
    EXPECT_EQ(depth, 5 + c.depth_change) << c.code;
  }
}

// The depth is not held at zero, so a surplus closing brace shifts all later lines: two of them
// give -2, and the next opening brace only gets back to -1.
TEST(ClassifyLine, DepthGoesNegativeOnUnbalancedInput) {
  auto steps = Classify({"}", "}", "x {"});
  EXPECT_EQ(Depths(steps), (std::vector<int>{-1, -2, -1}));
  EXPECT_EQ(steps[2].kind, LineKind::Open);
}

}  // namespace
}  // namespace brenok
