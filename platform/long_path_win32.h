#ifndef BRENOK_PLATFORM_LONG_PATH_WIN32_H_
#define BRENOK_PLATFORM_LONG_PATH_WIN32_H_

#include <string>
#include <string_view>

namespace brenok {

// The UTF-16 path that the Windows file functions ("W") take for the UTF-8
// path `utf8`, at any length:
// - a path that starts with \\?\ is passed as it is;
// - one that starts with \\.\ and a drive (\\.\C:\out) is given as \\?\C:\out
//   (the same file, reachable at any length);
// - any other path shorter than the system's limit is passed as it is, so
//   that the system reads it as it always has (trailing blanks and dots
//   dropped, "/" taken for "\");
// - a longer one is made full (GetFullPathNameW) and given the prefix
//   \\?\ (\\?\UNC\ for a \\server\share path), which lifts the limit.
std::wstring WidePath(std::string_view utf8);

// The full path of the UTF-8 `path` (GetFullPathNameW: "." and ".." taken
// out, "/" as "\"), as UTF-8; the prefixes \\?\ and \\.\ are kept. `path`
// itself when the system cannot make it full.
std::string FullWindowsPath(std::string_view path);

}  // namespace brenok

#endif  // BRENOK_PLATFORM_LONG_PATH_WIN32_H_
