/*
 * Checks that function anchors are written with their target escaped and are read back by number
 * from a report line. Both tests build anchors with AppendFunctionAnchor, and the second feeds its
 * output to NextFunctionAnchor.
 */
#include "analysis/function_anchor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brenok {
namespace {

TEST(FunctionAnchor, WrittenAsLinksEscapeTheirTarget) {
  EXPECT_EQ(FunctionAnchorName(12, "acct_collect"), "12acct_collect");
  std::string anchor;
  AppendFunctionAnchor(3, "operator<'", anchor);
  EXPECT_EQ(anchor, "<a name='3operator&lt;&#39;'></a>");
}

// The numbers of the anchors of a line, as NextFunctionAnchor reads them.
std::vector<size_t> Numbers(std::string_view line) {
  std::vector<size_t> numbers;
  size_t at = 0;
  // Zero ends the loop, and at carries the position from one call to the next. A rejected anchor
  // doesn't end the search: ten digits are passed over, and the 2 after them is still found.
  for (size_t k; (k = NextFunctionAnchor(line, at)) != 0;) numbers.push_back(k);
  EXPECT_EQ(at, std::string_view::npos);
  return numbers;
}

TEST(FunctionAnchor, ReadBackFromAReportLine) {
  std::string written = " 00007:01  int f(void)";
  AppendFunctionAnchor(7, "f", written);
  AppendFunctionAnchor(123456789, "g", written);
  const struct {
    std::string line;
    std::vector<size_t> numbers;
  } cases[] = {
      {written, {7, 123456789}},
      {"no anchor here", {}},
      {"<a name='x'></a><a name='0f'></a>", {}},
      {"<a name='1234567890f'></a><a name='2g'></a>", {2}},
      {"<a name='", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Numbers(c.line), c.numbers) << c.line;
}

}  // namespace
}  // namespace brenok
