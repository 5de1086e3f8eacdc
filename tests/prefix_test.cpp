/*
 * Checks the text put before each source line: bars for the enclosing levels, a corner or tee
 * where a block opens, closes or divides, and a run that fills up the width. PrefixBuilder appends
 * this text to a string and returns the level and offset, in a plain form or with HTML colours.
 * MarkIndentation separately turns a line's leading blanks into dashes.
 */
#include "analysis/prefix.h"

#include <gtest/gtest.h>

#include <string>

namespace brenok {
namespace {

// Characters (code points) of UTF-8 text.
size_t Characters(const std::string& s) {
  // Continuation bytes have the form 10xxxxxx and are not counted, so a box-drawing character of
  // three bytes counts once.
  size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

TEST(BuildPrefix, PlainFormBarsRunsLevelsAndOffsets) {
  // The level equals the depth for Open and Middle and is one more for Plain and Close; only Close
  // has offset 1. Open at depth 2 gives one bar, a corner and one dash, W - 1 = 3 characters.
  struct Case {
    LineKind kind;
    int depth;
    const char* prefix;
    int level;
    int offset;
  } cases[] = {
      // MaxDepth 2, so W = 4.
      {LineKind::Plain, 0, "    ", 1, 0},
      {LineKind::Open, 1, "┌--", 1, 0},
      {LineKind::Open, 2, "│┌-", 2, 0},
      {LineKind::Plain, 2, "││  ", 3, 0},
      {LineKind::Close, 1, "│└-", 2, 1},
      {LineKind::Close, 0, "└--", 1, 1},
      {LineKind::Middle, 1, "├--", 1, 0},
      {LineKind::Open, 4, "│││", 4, 0},  // deeper than W allows: the run is empty
      {LineKind::Close, 3, "│││", 4, 1},
      {LineKind::Plain, -1, "     ", 0, 0},  // no bars below depth 1
  };
  for (const Case& c : cases) {
    PrefixBuilder builder(2, true);
    std::string out;
    Prefix p = builder.Build(c.kind, c.depth, out);
    EXPECT_EQ(out, c.prefix) << static_cast<int>(c.kind) << " " << c.depth;
    EXPECT_EQ(p.level, c.level);
    EXPECT_EQ(p.offset, c.offset);
  }
}

TEST(BuildPrefix, RunsAreCutToTheirTexts) {
  PrefixBuilder builder(40, true);  // W = 42
  struct Case {
    LineKind kind;
    int depth;
    size_t characters;
  } cases[] = {
      {LineKind::Open, 1, 37},  // the whole run, not W - 1 = 41
      {LineKind::Middle, 1, 36},      {LineKind::Close, 0, 37}, {LineKind::Plain, 0, 42},
      {LineKind::Open, 10, 9 + 32},    // below the caps: bars and run total W - 1
      {LineKind::Plain, 10, 10 + 32},  // W
  };
  for (const Case& c : cases) {
    std::string out;
    builder.Build(c.kind, c.depth, out);
    EXPECT_EQ(Characters(out), c.characters) << static_cast<int>(c.kind) << " " << c.depth;
  }
  std::string plain_run;
  PrefixBuilder wide(60, true);
  // W would be 62 here, but the run of blanks ends at 44.
  wide.Build(LineKind::Plain, 0, plain_run);
  EXPECT_EQ(plain_run, std::string(44, ' '));
}

TEST(BuildPrefix, HtmlFormColoursEachLevel) {
  PrefixBuilder builder(2, false);
  std::string out;
  // Colours alternate by level: the bar of level 1 gets #CC8844 and the corner of level 2 gets
  // #4488CC.
  builder.Build(LineKind::Open, 2, out);
  EXPECT_EQ(out, "<font color=#CC8844>│</font><font color=#4488CC>┌-</font>");
  out.clear();
  builder.Build(LineKind::Open, 4, out);  // an empty run keeps its colour tag
  EXPECT_EQ(out,
            "<font color=#CC8844>│</font><font color=#4488CC>│</font><font color=#CC8844>│</font>"
            "<font color=#4488CC></font>");
  out.clear();
  builder.Build(LineKind::Plain, 1, out);  // blanks without colour
  EXPECT_EQ(out, "<font color=#CC8844>│</font>   ");
  EXPECT_EQ(LevelColour(0), "#4488CC");
  // In C++ -1 % 2 is -1, not 1; a negative odd level must still get the odd colour.
  EXPECT_EQ(LevelColour(-1), "#CC8844");
}

TEST(MarkIndentation, LeadingBlanksBecomeDashes) {
  // The odd start value shows that the call sets markup even when the result is 0.
  size_t markup = 99;
  EXPECT_EQ(MarkIndentation("    }", 2, true, markup), "----}");
  EXPECT_EQ(markup, 0u);
  EXPECT_EQ(MarkIndentation("{", 1, true, markup), "{");
  const std::string html = MarkIndentation("  if (a < b) {", 2, false, markup);
  EXPECT_EQ(html, "<font color=#4488CC>--</font>if (a < b) {");
  // markup is where the added part ends: a tag of 20 characters, two dashes and a closing tag of 7
  // make 29. The '<' of the source line is left unescaped.
  EXPECT_EQ(markup, html.find("if"));
  EXPECT_EQ(MarkIndentation("x", 1, false, markup), "x");
  EXPECT_EQ(markup, 0u);
}

}  // namespace
}  // namespace brenok
