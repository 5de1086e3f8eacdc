/*
 * Compares ExchangeSortOrder with a plain exchange sort, on small fixed tables and then random
 * ones, to show that both give the same row order even among equal keys.
 */
#include "report/exchange_sort.h"

#include <gtest/gtest.h>

#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace brenok {
namespace {

// The exchange procedure exactly as the index sort defines it.
std::vector<size_t> ExchangeByComparisons(const std::vector<std::u16string>& keys) {
  std::vector<size_t> rows(keys.size());
  std::iota(rows.begin(), rows.end(), size_t{0});
  // Written as i + 1 < size because size - 1 would wrap round for an empty table.
  for (size_t i = 0; i + 1 < rows.size(); ++i) {
    for (size_t j = i + 1; j < rows.size(); ++j) {
      if (keys[rows[i]] > keys[rows[j]]) std::swap(rows[i], rows[j]);
    }
  }
  return rows;
}

TEST(ExchangeSort, GivesTheOrderOfTheExchangeProcedure) {
  const std::vector<std::vector<std::u16string>> tables = {
      {},
      {u"x"},
      {u"b", u"b", u"a"},  // a (3), b (2), b (1)
      {u"b", u"B", u"a"},
      {u"main", u"main", u"main"},
      {u"c", u"b", u"a", u"c", u"b", u"a", u"c"},
  };
  for (const auto& keys : tables) EXPECT_EQ(ExchangeSortOrder(keys), ExchangeByComparisons(keys));
  // A stable sort would give {2, 0, 1}; here exchanging rows 0 and 2 carries the first "b" behind
  // the second.
  EXPECT_EQ(ExchangeSortOrder({u"b", u"b", u"a"}), (std::vector<size_t>{2, 1, 0}));
}

TEST(ExchangeSort, MatchesTheProcedureOnRandomTablesWithManyEqualKeys) {
  // The fixed seed makes a failing round repeatable.
  std::mt19937 random(20261220);
  for (int round = 0; round < 3000; ++round) {
    const size_t n = random() % 40;
    const unsigned distinct = 1 + random() % 6;
    std::vector<std::u16string> keys;
    // At most six distinct keys, so longer tables must hold duplicates.
    for (size_t i = 0; i < n; ++i) keys.push_back(std::u16string(1, u'a' + random() % distinct));
    ASSERT_EQ(ExchangeSortOrder(keys), ExchangeByComparisons(keys)) << "round " << round;
  }
  // A larger table, runs of equal names between smaller ones.
  std::vector<std::u16string> keys;
  for (size_t i = 0; i < 3000; ++i)
    keys.push_back(std::u16string(1 + random() % 2, u'a' + random() % 20));
  EXPECT_EQ(ExchangeSortOrder(keys), ExchangeByComparisons(keys));
}

}  // namespace
}  // namespace brenok
