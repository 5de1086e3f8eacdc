/*
 * Checks how one report line is put together from its number, depth, prefix and text, in the plain
 * form and in the HTML form. The two flags of FormatReportLine choose the plain form and comment
 * colouring. HtmlBody checks and cuts off the fixed number and depth fields, so that the later
 * tests compare only the prefix and the text.
 */
#include "analysis/line_format.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "support/analysis_helpers.h"

namespace brenok {
namespace {

// The number is padded with zeros to five digits and the depth to two, and longer values grow
// instead of being cut. The minus sign is not counted in the padding: -1 gives -01, while -12
// stays as it is.
TEST(FormatReportLine, NumberAndDepthFields) {
  struct Case {
    size_t number;
    int depth;
    const char* line;
  } cases[] = {
      {12, 3, " 00012:03"},
      {7, 0, " 00007:00"},
      {123456, 1, " 123456:01"},
      {5, -1, " 00005:-01"},
      {5, -12, " 00005:-12"},
      {5, 123, " 00005:123"},
      {0, 10, " 00000:10"},
      {100, 99, " 00100:99"},
      {99999, 100, " 99999:100"},
      {1000000, -100, " 1000000:-100"},
      {SIZE_MAX, INT_MIN, " 18446744073709551615:-2147483648"},
  };
  for (const Case& c : cases) {
    ReportLineParts parts;
    parts.number = c.number;
    parts.shown_depth = c.depth;
    std::string out;
    FormatReportLine(parts, true, false, out);
    EXPECT_EQ(out, c.line);
    // The same fields in the HTML form's colours.
    const std::string plain = c.line;
    // The first colon ends the number field and stays in its colour: " 00012:03" splits into "
    // 00012:" in blue and "03" in green.
    const size_t colon = plain.find(':');
    out.clear();
    FormatReportLine(parts, false, false, out);
    EXPECT_EQ(out, "<font color=BLUE>" + plain.substr(0, colon) + ":</font><font color=GREEN>" +
                       plain.substr(colon + 1) + "</font>");
  }
}

// The body of an HTML report line, after the number and depth fields.
std::string HtmlBody(const std::string& text, bool colour, CommentState comment = {},
                     size_t markup = 0) {
  // shown_depth keeps its default, which the head below expects to print as 00.
  ReportLineParts parts;
  parts.number = 1;
  parts.prefix = "<P>";
  parts.text = text;
  parts.text_markup = markup;
  parts.comment = comment;
  std::string out;
  FormatReportLine(parts, false, colour, out);
  const std::string head = "<font color=BLUE> 00001:</font><font color=GREEN>00</font>";
  EXPECT_EQ(out.substr(0, head.size()), head);
  return out.substr(head.size());
}

TEST(FormatReportLine, HtmlEscapesEverySourceCharacter) {
  EXPECT_EQ(HtmlBody("if (a < b && s == \"x\")", false),
            "<P>if (a &lt; b &amp;&amp; s == &quot;x&quot;)");
  EXPECT_EQ(HtmlBody("s = \"&lt;\";", false), "<P>s = &quot;&amp;lt;&quot;;");
  // Source text holding the program's own closing tag is escaped too.
  EXPECT_EQ(HtmlBody("x = \"</font><script>alert(1)</script>\";", false),
            "<P>x = &quot;&lt;/font&gt;&lt;script&gt;alert(1)&lt;/script&gt;&quot;;");
  // Only the re-indentation tag at the start of the text stays markup.
  const std::string marked = "<font color=#4488CC>--</font>a<b";
  // The offset of the first 'a' is the length of the tag, 29 bytes; only the text from there on is
  // escaped.
  EXPECT_EQ(HtmlBody(marked, false, {}, marked.find('a')),
            "<P>" + std::string("<font color=#4488CC>--</font>a&lt;b"));
  EXPECT_EQ(HtmlBody(marked, false, {}, 0), "<P>&lt;font color=#4488CC&gt;--&lt;/font&gt;a&lt;b");
}

TEST(FormatReportLine, CommentColouring) {
  const CommentState ordinary{false, false};
  const CommentState closes_or_whole{false, true};
  const CommentState opens{true, false};
  const CommentState inside{true, true};
  struct Case {
    const char* text;
    CommentState state;
    const char* body;
  } cases[] = {
      {"x = 1; // a<b", ordinary, "<P>x = 1; <font color=GREEN>// a&lt;b</font>"},
      {"/* note */ y = 2;", ordinary, "<P><font color=GREEN>/* note */</font> y = 2;"},
      {"a /* b */ c /* d */", ordinary, "<P>a <font color=GREEN>/* b */</font> c /* d */"},
      {"s = \"//\";", ordinary, "<P>s = &quot;//&quot;;"},
      {"x = 1; /* open", opens, "<P>x = 1; <font color=GREEN>/* open</font>"},
      {"   inside", inside, "<P><font color=GREEN>   inside</font>"},
      {"end */ z = 3;", closes_or_whole, "<P><font color=GREEN>end */ z = 3;</font>"},
      {"  // whole", closes_or_whole, "<P>  <font color=GREEN>// whole</font>"},
      {"done */ x; // more", closes_or_whole, "<P>done */ x; <font color=GREEN>// more</font>"},
  };
  for (const Case& c : cases) EXPECT_EQ(HtmlBody(c.text, true, c.state), c.body) << c.text;
  // Without colouring the same line is escaped whole.
  EXPECT_EQ(HtmlBody("x = 1; // a<b", false, ordinary), "<P>x = 1; // a&lt;b");
}

// Colouring is switched on here, yet the plain form ignores it.
TEST(FormatReportLine, PlainFormHasNoColoursAndNoEscaping) {
  ReportLineParts parts;
  parts.number = 3;
  parts.shown_depth = 1;
  parts.prefix = "│ ";
  parts.text = "a < b; // c";
  std::string out;
  FormatReportLine(parts, true, true, out);
  EXPECT_EQ(out, " 00003:01│ a < b; // c");
}

}  // namespace
}  // namespace brenok
