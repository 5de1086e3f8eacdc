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

// Lines appended after StopKeeping are counted only: they read as empty,
// appends to them count, kept lines still grow, and Clear keeps again.
TEST(LineStore, CountedLinesKeepTheirSizeButNoText) {
  LineStore store;
  store.Append("abc");
  store.StopKeeping();
  EXPECT_FALSE(store.keeping());
  store.Append("defg");
  store.AppendEmpty(1);
  store.AppendTo(1, "xy");
  store.AppendTo(2, "12345");
  store.AppendTo(0, "z");
  ASSERT_EQ(store.size(), 3u);
  EXPECT_EQ(store[0], "abcz");
  EXPECT_EQ(store[1], "");
  EXPECT_EQ(store[2], "");
  EXPECT_EQ(store.TextBytes(), 4u + 6u + 5u);
  EXPECT_LT(store.BytesReserved(), size_t{2} << 20);
  store.Clear();
  EXPECT_TRUE(store.keeping());
  store.Append("kept");
  EXPECT_EQ(store[0], "kept");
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

// Many appends to one line while other lines are added (the anchors of many
// blocks placed on one earlier report line): the storage grows with what is
// appended, not with the square of it.
TEST(LineStore, ManyAppendsToOneLineCostWhatTheyAppend) {
  LineStore store;
  store.Append("void reg_init(int base,");
  std::string expected(store[0]);
  const std::string anchor = "<a name='12345reg'></a>";
  for (int i = 0; i < 4000; ++i) {
    store.Append("struct reg { int a; };");
    std::string_view before = store[0];
    store.AppendTo(0, anchor);
    expected += anchor;
    EXPECT_EQ(before.size(), expected.size() - anchor.size());  // an old view keeps its text
  }
  EXPECT_EQ(store[0], expected);
  EXPECT_EQ(store[4000], "struct reg { int a; };");
  EXPECT_EQ(store.TextBytes(), expected.size() + 4000 * 22);
  // 92 KB appended: two blocks of 1 MB at most, where copying the whole line
  // at every append would take 180 MB.
  EXPECT_LE(store.BytesReserved(), size_t{2} << 20);
}

// Borrowed lines are views of the caller's bytes; every change to one,
// shorter or longer, goes to storage of the store's own and leaves the
// caller's bytes as they were.
TEST(LineStore, BorrowedLinesAreNeverWrittenOver) {
  const std::string source = "    int a;\nreturn 0;\nx";
  const std::string_view bytes = source;
  LineStore store;
  store.AppendBorrowed(bytes.substr(0, 10));
  store.AppendBorrowed(bytes.substr(11, 9));
  store.AppendBorrowed(bytes.substr(21, 1));
  store.AppendBorrowed("");
  EXPECT_EQ(store[0].data(), source.data());  // no copy
  EXPECT_EQ(store.TextBytes(), 20u);
  EXPECT_EQ(store.BytesReserved(), 0u);

  store.Replace(0, "----int a;");  // the same length
  store.AppendTo(1, " // done");
  store.Replace(2, "");
  store.AppendTo(3, "new");
  EXPECT_EQ(source, "    int a;\nreturn 0;\nx");
  EXPECT_EQ(store[0], "----int a;");
  EXPECT_EQ(store[1], "return 0; // done");
  EXPECT_EQ(store[2], "");
  EXPECT_EQ(store[3], "new");
  EXPECT_EQ(store.TextBytes(), 10u + 17u + 3u);
  store.Replace(0, "int");  // now owned: shorter goes in place
  EXPECT_EQ(store[0], "int");
}

}  // namespace
}  // namespace brenok
