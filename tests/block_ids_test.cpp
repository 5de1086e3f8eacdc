#include "foldview/block_ids.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brenok {
namespace {

// A report line in HTML form as the analysis writes it, with `depth` as its
// depth field and `tree` standing for the prefix and text.
std::string Line(const std::string& depth, const std::string& tree) {
  return "<font color=BLUE> 00007:</font><font color=GREEN>" + depth + "</font>" + tree;
}

TEST(ReadBlockDepth, ReadsTheTwoCharactersAfterTheFirstGreenTag) {
  struct Case {
    std::string line;
    int depth;
  };
  const std::vector<Case> cases = {
      {Line("03", "x"), 3},
      {Line("12", "x"), 12},
      {Line("00", "x"), 0},
      {Line("-01", "x"), 0},  // "-0": a negative depth field
      {"<font color=GREEN>-5x", -5},
      {Line("123", "x"), 12},  // only two characters count
      {"=GREEN>7", 7},
      {"=GREEN>", 0},
      {"=GREEN>ab", 0},
      {Line("02", "<font color=GREEN>// 05 remark</font>"), 2},
      {"<font color=BLUE> 1234567:</font><font color=GREEN>-3", -3},
      {"<font color=BLUE> :</font><font color=GREEN>05", 5},  // no digits
      {"<font color=BLUE> 12x =GREEN>04", 4},                 // not the usual head
      {"<font color=BLUE> 12:</font><font color=RED>01 =GREEN>06", 6},
      {"<font color=BLUE> 123456789", 0},
      {"#ifdef WIN32", 0},
      {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadBlockDepth(c.line), c.depth) << c.line;
}

struct Expected {
  std::string line;
  std::string id;
  int level;
};

void ExpectNumbering(const std::vector<Expected>& lines) {
  BlockNumbering numbering;
  std::string id = "stale";
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(numbering.Next(lines[i].line, id), lines[i].level) << "line " << i;
    EXPECT_EQ(id, lines[i].id) << "line " << i;
  }
}

TEST(BlockNumbering, NumbersTheBlockTreeOfTwoFunctions) {
  ExpectNumbering({
      {Line("00", "    int f(void)"), "", 0},
      {Line("01", "┌--{"), "mn0001", 1},
      {Line("01", "│    int x = 0;"), "mn0001_0001", 2},
      {Line("02", "│┌--if (x) {"), "mn0001_0002", 2},
      {Line("02", "││    x++;"), "mn0001_0002_0001", 3},
      {Line("02", "│└--}"), "mn0001_0003", 2},
      {Line("01", "│├  case 1:"), "mn0001_0004", 2},  // another corner: an inner line
      {Line("01", "└--}"), "mn0002", 1},
      {"#endif", "", 0},
      {Line("00", "    int g(void)"), "", 0},
      {Line("01", "┌--{"), "mn0003", 1},
      {Line("01", "│    return 0;"), "mn0003_0001", 2},
      {"", "", 0},
  });
}

TEST(BlockNumbering, SearchesCornersInTheWholeLine) {
  ExpectNumbering({
      {Line("01", "┌--{"), "mn0001", 1},
      {Line("01", "│    s = \"└\";"), "mn0002", 1},  // counts as a closing line
      {Line("01", "│    t = \"┌\";"), "mn0003", 1},  // and this as an opening line
      {Line("01", "└--} // ┌"), "mn0004", 1},        // "┌" after "└": still opening
      {Line("01", "│    u = \"└┌└\";"), "mn0005", 1},
      {Line("01", "│    v = 0;"), "mn0005_0001", 2},
  });
}

TEST(BlockNumbering, OddDepthsAndCounters) {
  // A closing line with nothing open before it: c[1] stays 0, so no id.
  ExpectNumbering({{Line("02", "└--}"), "", 0}, {Line("-01", "│  x"), "", 0}});

  // Twelve nested openings, then an inner line: thirteen groups.
  std::vector<Expected> deep;
  std::string id = "mn0001";
  for (int d = 1; d <= 12; ++d) {
    char depth[3] = {static_cast<char>('0' + d / 10), static_cast<char>('0' + d % 10), 0};
    deep.push_back({Line(depth, "┌--{"), id, d});
    id += "_0001";
  }
  deep.push_back({Line("12", "│  x"), id, 13});
  ExpectNumbering(deep);
}

TEST(BlockNumbering, LeavesOutUpdatesBeyondLevelTwenty) {
  BlockNumbering numbering;
  std::string id;
  std::string twenty = "mn0001";
  for (int d = 1; d <= 20; ++d) {
    const std::string depth = {static_cast<char>('0' + d / 10), static_cast<char>('0' + d % 10)};
    ASSERT_EQ(numbering.Next(Line(depth, "┌--{"), id), d);
    if (d < 20) twenty += "_0001";
  }
  EXPECT_EQ(id, twenty);
  // An inner line at depth 20 would touch c[21]: its id is the counters as
  // they stand.
  EXPECT_EQ(numbering.Next(Line("20", "│  x"), id), 20);
  EXPECT_EQ(id, twenty);
  // Closing at depth 20 counts on; clearing c[21] is left out.
  EXPECT_EQ(numbering.Next(Line("20", "└--}"), id), 20);
  EXPECT_EQ(id, twenty.substr(0, twenty.size() - 4) + "0002");
  // Depth 21 touches nothing at all.
  EXPECT_EQ(numbering.Next(Line("21", "┌--{"), id), 20);
  EXPECT_EQ(id, twenty.substr(0, twenty.size() - 4) + "0002");
}

TEST(BlockNumbering, WritesTheLastFourHexDigitsOfLargeCounters) {
  BlockNumbering numbering;
  std::string id;
  const std::string open = Line("01", "┌--{");
  for (int i = 1; i <= 10; ++i) numbering.Next(open, id);
  EXPECT_EQ(id, "mn000A");
  for (int i = 11; i <= 0xFFFF; ++i) numbering.Next(open, id);
  EXPECT_EQ(id, "mnFFFF");
  EXPECT_EQ(numbering.Next(open, id), 1);
  EXPECT_EQ(id, "mn0000");  // 10000 hexadecimal: ids repeat from here
  EXPECT_EQ(numbering.Next(open, id), 1);
  EXPECT_EQ(id, "mn0001");
}

}  // namespace
}  // namespace brenok
