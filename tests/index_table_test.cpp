#include "report/index_table.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace brenok {
namespace {

std::vector<std::string> AlignedTexts(const IndexTable& table) {
  std::vector<std::string> texts;
  for (const IndexRow& row : table.rows) texts.push_back(row.aligned());
  return texts;
}

std::vector<std::pair<std::string, int>> NamesAndNumbers(const IndexTable& table) {
  std::vector<std::pair<std::string, int>> out;
  for (const IndexRow& row : table.rows) out.emplace_back(row.name, row.number);
  return out;
}

TEST(IndexTable, AlignsNamesTwoBlanksAfterTheLongestHead) {
  const IndexTable table = BuildIndexTable({"int main", "static void usage", " reset"}, false);
  EXPECT_EQ(table.head_width, 11);
  EXPECT_EQ(AlignedTexts(table), (std::vector<std::string>{
                                     "int          main",
                                     "static void  usage",
                                     "             reset",
                                 }));
  EXPECT_EQ(table.rows[1].name, "usage");
  EXPECT_EQ(table.rows[1].number, 2);

  EXPECT_EQ(BuildIndexTable({}, true).head_width, 0);
  EXPECT_TRUE(BuildIndexTable({}, true).rows.empty());
}

TEST(IndexTable, CountsWidthsInUtf16UnitsBeforeBlanksAreRemoved) {
  // Blanks before the name count in the width but leave the head; a
  // character outside the BMP counts 2, a kana 1; plain-form indentation
  // dashes stay in the head.
  const IndexTable table =
      BuildIndexTable({"unsigned   f", "\xF0\x9F\x98\x80x g", "\xE3\x81\x82 h", "--int k"}, false);
  EXPECT_EQ(table.head_width, 10);
  EXPECT_EQ(AlignedTexts(table), (std::vector<std::string>{
                                     "unsigned    f",
                                     "\xF0\x9F\x98\x80x         g",
                                     "\xE3\x81\x82           h",
                                     "--int       k",
                                 }));
}

TEST(IndexTable, SortsByNameInUtf16OrderCarryingTheNumbers) {
  struct Case {
    std::vector<std::string> entries;
    std::vector<std::pair<std::string, int>> expected;
  };
  const std::vector<Case> cases = {
      // Upper case before lower case.
      {{"void b", "void B", "void a"}, {{"B", 2}, {"a", 3}, {"b", 1}}},
      // Equal names come out in the exchange order.
      {{"int b", "int b", "int a"}, {{"a", 3}, {"b", 2}, {"b", 1}}},
      // Digits before upper case, "_" between upper and lower case.
      {{"x _a", "x a", "x A", "x 9"}, {{"9", 4}, {"A", 3}, {"_a", 1}, {"a", 2}}},
      // UTF-16 order: a surrogate pair (U+1F600) before U+FF21, which
      // UTF-8 byte order would put the other way round.
      {{"x \xEF\xBC\xA1", "x \xF0\x9F\x98\x80"}, {{"\xF0\x9F\x98\x80", 2}, {"\xEF\xBC\xA1", 1}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NamesAndNumbers(BuildIndexTable(c.entries, true)), c.expected);
    // Unsorted, the table keeps the list's order.
    EXPECT_EQ(BuildIndexTable(c.entries, false).rows.front().number, 1);
  }
  // The aligned text travels with its row.
  const IndexTable sorted = BuildIndexTable({"static void zeta", "int alpha"}, true);
  EXPECT_EQ(AlignedTexts(sorted),
            (std::vector<std::string>{"int          alpha", "static void  zeta"}));
}

}  // namespace
}  // namespace brenok
