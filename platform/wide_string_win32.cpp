/*
 * Converts between UTF-8, UTF-16 and the ANSI code page by calling the Windows functions twice:
 * once without a buffer for the size, once to fill a string of that size. A size of 0, which
 * reports failure, gives an empty string.
 */
#include "platform/wide_string_win32.h"

#include <windows.h>

namespace brenok {

std::wstring WideFromUtf8(std::string_view utf8) {
  // Windows treats a length of 0 as an error, so empty text is answered here.
  if (utf8.empty()) return std::wstring();
  const int in = static_cast<int>(utf8.size());
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), in, nullptr, 0);
  std::wstring wide(static_cast<size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), in, wide.data(), n);
  return wide;
}

std::string Utf8FromWide(std::wstring_view wide) {
  if (wide.empty()) return std::string();
  const int in = static_cast<int>(wide.size());
  int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), in, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(n > 0 ? n : 0), '\0');
  if (n > 0) WideCharToMultiByte(CP_UTF8, 0, wide.data(), in, utf8.data(), n, nullptr, nullptr);
  return utf8;
}

// Windows converts to a code page from UTF-16 only, hence the step through WideFromUtf8.
std::string AnsiFromUtf8(std::string_view utf8) {
  const std::wstring wide = WideFromUtf8(utf8);
  if (wide.empty()) return std::string();
  const int in = static_cast<int>(wide.size());
  // No look-alikes: a path must never turn into the name of another file.
  const DWORD flags = WC_NO_BEST_FIT_CHARS;
  int n = WideCharToMultiByte(CP_ACP, flags, wide.data(), in, nullptr, 0, nullptr, nullptr);
  std::string ansi(static_cast<size_t>(n > 0 ? n : 0), '\0');
  if (n > 0) WideCharToMultiByte(CP_ACP, flags, wide.data(), in, ansi.data(), n, nullptr, nullptr);
  return ansi;
}

}  // namespace brenok
