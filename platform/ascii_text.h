#ifndef BRENOK_PLATFORM_ASCII_TEXT_H_
#define BRENOK_PLATFORM_ASCII_TEXT_H_

#include <string>
#include <string_view>

namespace brenok {

// Text rules on bytes that look at ASCII characters only: every other byte,
// and so every UTF-8 sequence, passes through unchanged. Shared by the
// platform services and the core; each trim says which characters it drops.

// `s` without leading and trailing blanks, the space character only (the
// analysis, the settings values and the intake).
std::string_view TrimBlanks(std::string_view s);

// `s` without leading and trailing spaces and tabs (the settings file's
// names, values and section headers).
std::string_view TrimBlanksAndTabs(std::string_view s);

// `s` without leading and trailing spaces, tabs, CRs and LFs (a line that
// another program printed).
std::string_view TrimWhitespace(std::string_view s);

// `s` with the ASCII letters a-z in upper case.
std::string AsciiUpperCase(std::string_view s);

// `s` with the ASCII letters A-Z in lower case.
std::string AsciiLowerCase(std::string_view s);

// True when `a` and `b` are the same but for the case of ASCII letters.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);

}  // namespace brenok

#endif  // BRENOK_PLATFORM_ASCII_TEXT_H_
