#include "report/report_page.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/code_page.h"

namespace brenok {
namespace {

TEST(PageWriter, EndsEveryLineAsThePageAsks) {
  const std::unique_ptr<CodePage> code_page = CodePage::Open("UTF-8");
  for (const auto& [line_end, expected] :
       {std::pair{kCrLf, "a\r\n\r\nb c\r\n"}, std::pair{std::string_view("\n"), "a\n\nb c\n"}}) {
    ReportPlace::Page page{"p", std::make_unique<StringSink>(), line_end};
    const StringSink& sink = static_cast<const StringSink&>(*page.sink);
    NullFeedback feedback;
    EXPECT_TRUE(WritePage(page, *code_page, feedback, [](PageWriter& out) {
      out.Line("a");
      out.Line("");
      out.Text("b ");
      out.Line("c");
    }));
    EXPECT_EQ(sink.text(), expected);
  }
}

}  // namespace
}  // namespace brenok
