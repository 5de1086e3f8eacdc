#ifndef BRENOK_ANALYSIS_HTML_ESCAPE_H_
#define BRENOK_ANALYSIS_HTML_ESCAPE_H_

#include <string>
#include <string_view>

namespace brenok {

// HTML escaping of text that comes from outside the program (source text,
// paths, index texts), used by every HTML form.

// Appends `s` to `out` as HTML text: "&" -> "&amp;" first, then "<", ">"
// and the double quote.
void AppendHtmlText(std::string_view s, std::string& out);
std::string EscapeHtmlText(std::string_view s);

// Appends `s` to `out` for a quoted attribute value (either quote): as
// AppendHtmlText and "'" -> "&#39;". Both ends of a link escape the same
// way, so that a link still reaches its anchor.
void AppendHtmlAttribute(std::string_view s, std::string& out);
std::string EscapeHtmlAttribute(std::string_view s);

}  // namespace brenok

#endif  // BRENOK_ANALYSIS_HTML_ESCAPE_H_
