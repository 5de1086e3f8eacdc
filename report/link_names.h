#ifndef BRENOK_REPORT_LINK_NAMES_H_
#define BRENOK_REPORT_LINK_NAMES_H_

#include <string>
#include <string_view>

namespace brenok {

// How report pages name each other in links and frame sources, so that a
// browser finds the page whatever its name holds. The results are URL text
// still to be escaped for the HTML attribute.

// `relative` (UTF-8, '/' between folders) as a relative link: every byte
// but the letters A-Z and a-z, the digits, "-", ".", "_", "~" and "/"
// becomes "%" and two upper-case hexadecimal digits. Names with blanks,
// "#", "%", "?", ":" or characters beyond ASCII then reach their page.
std::string RelativeLink(std::string_view relative);

// A full path kept as it is for the browser, but with the characters that a
// URL would misread ("%", "#", "?" and the blank) percent-encoded.
std::string FullPathLink(std::string_view path);

}  // namespace brenok

#endif  // BRENOK_REPORT_LINK_NAMES_H_
