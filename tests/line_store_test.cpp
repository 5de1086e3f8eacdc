#include "analysis/line_store.h"

#include <gtest/gtest.h>

#include <string>

namespace brenok {
namespace {

TEST(LineStore, AppendsReplacesAndExtendsLines) {
  LineStore store;
  store.Append("first");
  store.AppendEmpty(2);
  store.Append("last");
  ASSERT_EQ(store.size(), 4u);
  EXPECT_EQ(store[0], "first");
  EXPECT_EQ(store[1], "");
  EXPECT_EQ(store[3], "last");

  store.AppendTo(3, "+tail");   // the newest line grows in place
  store.AppendTo(0, "+more");   // an older line moves
  store.AppendTo(1, "filled");  // an empty line gets storage
  store.Replace(3, "x");        // shorter: in place
  store.Replace(2, "a much longer text than before");
  EXPECT_EQ(store[0], "first+more");
  EXPECT_EQ(store[1], "filled");
  EXPECT_EQ(store[2], "a much longer text than before");
  EXPECT_EQ(store[3], "x");
}

TEST(LineStore, ViewsSurviveGrowthAcrossBlocks) {
  LineStore store;
  store.Append("keep");
  std::string_view kept = store[0];
  const std::string big(300000, 'b');  // a block of its own
  const std::string line(1000, 'l');
  for (int i = 0; i < 5000; ++i) store.Append(i % 1000 == 0 ? std::string_view(big) : line);
  EXPECT_EQ(kept, "keep");
  EXPECT_EQ(store[1], big);
  EXPECT_EQ(store[2], line);
  EXPECT_EQ(store[5000], line);
}

}  // namespace
}  // namespace brenok
