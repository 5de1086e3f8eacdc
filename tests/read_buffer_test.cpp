#include "platform/read_buffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

namespace brenok {
namespace {

void Fill(ReadBuffer& buffer, const std::string& text) {
  buffer.Reserve(text.size());
  std::memcpy(buffer.data(), text.data(), text.size());
  buffer.set_size(text.size());
}

// A source read in place relies on these: growth keeps the bytes read,
// ReserveExactly gives the room asked and no more, an empty buffer gets
// new room without a copy, and a buffer moved from is empty and usable.
TEST(ReadBuffer, GrowsKeepingItsBytesAndMovesAway) {
  ReadBuffer buffer;
  Fill(buffer, "first bytes");
  buffer.Reserve(12);  // at least twice the room there was
  EXPECT_GE(buffer.capacity(), 22u);
  EXPECT_EQ(buffer.bytes(), "first bytes");
  buffer.ReserveExactly(1 << 20);
  EXPECT_EQ(buffer.capacity(), size_t{1} << 20);
  EXPECT_EQ(buffer.bytes(), "first bytes");
  buffer.ReserveExactly(100);  // never smaller
  EXPECT_EQ(buffer.capacity(), size_t{1} << 20);

  buffer.set_size(0);
  buffer.ReserveExactly(size_t{3} << 20);
  EXPECT_EQ(buffer.capacity(), size_t{3} << 20);
  EXPECT_EQ(buffer.size(), 0u);

  Fill(buffer, "kept");
  ReadBuffer moved = std::move(buffer);
  EXPECT_EQ(moved.bytes(), "kept");
  EXPECT_EQ(buffer.capacity(), 0u);  // NOLINT(bugprone-use-after-move): that is the contract
  EXPECT_TRUE(buffer.bytes().empty());
  Fill(buffer, "again");
  EXPECT_EQ(buffer.bytes(), "again");
  EXPECT_EQ(moved.bytes(), "kept");
}

}  // namespace
}  // namespace brenok
