#include "report/page_clipboard.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "support/memory_report_place.h"

namespace brenok {
namespace {

// The clipboard text becomes one page, its CR LF line ends the page's,
// whether it comes whole or in pieces; a CR or LF alone stays as it is.
TEST(PageClipboard, WritesTheTextWholeOrInPiecesWithThePagesLineEnds) {
  const std::vector<std::string_view> pieces = {
      "【ファイル名】a\r\nb.c\r\n\r\n", "x\r", "y\n", "", " 00001:00{", "\r\n"};
  std::string whole;
  for (std::string_view piece : pieces) whole.append(piece);
  struct Case {
    std::string_view line_end;
    std::string page;
  } cases[] = {
      {kCrLf, whole},
      {"\n", "【ファイル名】a\nb.c\n\nx\ry\n 00001:00{\n"},
  };
  auto code_page = CodePage::Open("UTF-8");
  for (const Case& c : cases) {
    for (bool in_pieces : {false, true}) {
      testing::MemoryReportPlace place;
      place.line_end = c.line_end;
      PageClipboard clipboard(place, *code_page);
      const bool set =
          in_pieces
              ? clipboard.SetTextInPieces([&](const std::function<void(std::string_view)>& piece) {
                  for (std::string_view p : pieces) piece(p);
                })
              : clipboard.SetText(whole);
      ASSERT_TRUE(set);
      ASSERT_EQ(place.pages.size(), 1u);
      EXPECT_EQ(place.pages[0]->bytes, c.page) << in_pieces;
      EXPECT_EQ(place.pages[0]->path, place.opened.at(0).path);
    }
  }
  // A page that cannot be made is not opened.
  testing::MemoryReportPlace failing;
  failing.fail_writes = 1;
  PageClipboard clipboard(failing, *code_page);
  EXPECT_FALSE(clipboard.SetText(whole));
  EXPECT_TRUE(failing.opened.empty());
}

}  // namespace
}  // namespace brenok
