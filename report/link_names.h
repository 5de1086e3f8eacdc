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

// The full path `path`, whose folders are separated by `separator` ('\'
// on Windows, '/' on POSIX), as a "file:" URL: C:\Temp\a.htm gives
// file:///C:/Temp/a.htm, \\server\share\a.htm gives
// file://server/share/a.htm, /tmp/a.htm gives file:///tmp/a.htm; the
// prefixes \\?\ and \\.\ are dropped. The blank, "%", "#", "?", control
// characters and every byte beyond ASCII (so characters beyond ASCII as
// UTF-8) are percent-encoded, and on POSIX the backslash too, which
// browsers would read as a separator. A path without a root stays a
// relative link with the same encoding.
std::string FullPathLink(std::string_view path, char separator);

}  // namespace brenok

#endif  // BRENOK_REPORT_LINK_NAMES_H_
