#include "platform/byte_copy.h"

#include <gtest/gtest.h>

#include <string>

namespace brenok {
namespace {

// Every length across the ways of copying (0..3, 4..7, 8..15, blocks of 16
// up to 256, the library's beyond), into the middle of a larger buffer: the
// bytes are those of the source, and none before or after them changes.
TEST(ByteCopy, CopiesExactlyTheBytesAskedFor) {
  std::string source;
  for (int i = 0; i < 600; ++i) source.push_back(static_cast<char>(i * 37 + 11));
  for (size_t n = 0; n <= 600; n = n < 300 ? n + 1 : n + 50) {
    std::string target(n + 32, '\xEE');
    CopyBytes(target.data() + 16, source.data(), n);
    EXPECT_EQ(target.substr(0, 16), std::string(16, '\xEE')) << n;
    EXPECT_EQ(target.substr(16, n), source.substr(0, n)) << n;
    EXPECT_EQ(target.substr(16 + n), std::string(16, '\xEE')) << n;
  }
}

}  // namespace
}  // namespace brenok
