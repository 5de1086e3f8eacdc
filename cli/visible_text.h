#ifndef BRENOK_CLI_VISIBLE_TEXT_H_
#define BRENOK_CLI_VISIBLE_TEXT_H_

#include <string>
#include <string_view>

namespace brenok {

// `text` (UTF-8) with every control character written out, so that a file
// name printed on a terminal can neither drive it (an escape sequence
// retitling or clearing it) nor break a one-path-per-line list: \a \b \t \n
// \v \f \r \e by name, the other C0 characters, DEL and the C1 characters
// U+0080 to U+009F as \xHH (the code point). Everything else, the
// backslash included, stays as it is.
std::string VisibleText(std::string_view text);

}  // namespace brenok

#endif  // BRENOK_CLI_VISIBLE_TEXT_H_
