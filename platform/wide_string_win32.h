#ifndef BRENOK_PLATFORM_WIDE_STRING_WIN32_H_
#define BRENOK_PLATFORM_WIDE_STRING_WIN32_H_

#include <string>
#include <string_view>

namespace brenok {

// Conversions at the edge of the Windows services, whose "W" functions take
// UTF-16 text; the program's text is UTF-8. Ill-formed input becomes U+FFFD.
std::wstring WideFromUtf8(std::string_view utf8);
std::string Utf8FromWide(std::wstring_view wide);

// `utf8` in the ANSI code page, for the "A" functions; "?" for what the code
// page cannot hold.
std::string AnsiFromUtf8(std::string_view utf8);

}  // namespace brenok

#endif  // BRENOK_PLATFORM_WIDE_STRING_WIN32_H_
