#include "analysis/html_escape.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace brenok {
namespace {

TEST(HtmlEscape, EscapesTextAndAttributes) {
  EXPECT_EQ(EscapeHtmlText(R"(a<b && c>"d" 'e')"), "a&lt;b &amp;&amp; c&gt;&quot;d&quot; 'e'");
  EXPECT_EQ(EscapeHtmlText("&lt;"), "&amp;lt;");
  EXPECT_EQ(EscapeHtmlAttribute("1operator<'x'"), "1operator&lt;&#39;x&#39;");
  EXPECT_EQ(EscapeHtmlText(""), "");
}

std::string Repeated(std::string_view s, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out.append(s);
  return out;
}

// Lines longer than the 16 bytes that the search for special characters
// takes at a time, with them at the ends, side by side and across blocks.
TEST(HtmlEscape, EscapesEveryPlaceOfALongLine) {
  struct Case {
    std::string text, escaped;
  } cases[] = {
      {"<", "&lt;"},
      {Repeated("&", 17), Repeated("&amp;", 17)},
      {"if (a < b && c > d) printf(\"%s\\n\", x);  /* \xE2\x94\x82 */",
       "if (a &lt; b &amp;&amp; c &gt; d) printf(&quot;%s\\n&quot;, x);  /* \xE2\x94\x82 */"},
      {std::string(15, 'x') + "<" + std::string(15, 'y') + ">",
       std::string(15, 'x') + "&lt;" + std::string(15, 'y') + "&gt;"},
      {"\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86\xE3\x81\x88\xE3\x81\x8A\"",
       "\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86\xE3\x81\x88\xE3\x81\x8A&quot;"},
  };
  for (const Case& c : cases) EXPECT_EQ(EscapeHtmlText(c.text), c.escaped) << c.text;
  EXPECT_EQ(EscapeHtmlAttribute(std::string(20, 'n') + "'<'"),
            std::string(20, 'n') + "&#39;&lt;&#39;");
}

}  // namespace
}  // namespace brenok
