#include "analysis/html_escape.h"

#include <gtest/gtest.h>

namespace brenok {
namespace {

TEST(HtmlEscape, EscapesTextAndAttributes) {
  EXPECT_EQ(EscapeHtmlText(R"(a<b && c>"d" 'e')"), "a&lt;b &amp;&amp; c&gt;&quot;d&quot; 'e'");
  EXPECT_EQ(EscapeHtmlText("&lt;"), "&amp;lt;");
  EXPECT_EQ(EscapeHtmlAttribute("1operator<'x'"), "1operator&lt;&#39;x&#39;");
  EXPECT_EQ(EscapeHtmlText(""), "");
}

}  // namespace
}  // namespace brenok
