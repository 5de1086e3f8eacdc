#include "platform/long_path_win32.h"

#include <windows.h>

#include "platform/wide_string_win32.h"

namespace brenok {
namespace {

// Folders take names up to 12 characters shorter than MAX_PATH (room for an
// 8.3 name inside them): paths from this length on get the prefix.
constexpr size_t kLongPathFrom = MAX_PATH - 12;

bool IsDriveAt(std::wstring_view path, size_t at) {
  return path.size() >= at + 2 && path[at + 1] == L':' &&
         ((path[at] >= L'A' && path[at] <= L'Z') || (path[at] >= L'a' && path[at] <= L'z'));
}

std::wstring FullWide(const std::wstring& wide) {
  const DWORD needed = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return wide;
  std::wstring full(needed, L'\0');
  const DWORD n = GetFullPathNameW(wide.c_str(), needed, full.data(), nullptr);
  if (n == 0 || n >= needed) return wide;
  full.resize(n);
  return full;
}

}  // namespace

std::wstring WidePath(std::string_view utf8) {
  std::wstring wide = WideFromUtf8(utf8);
  if (wide.starts_with(L"\\\\?\\")) return wide;
  if (wide.starts_with(L"\\\\.\\") && IsDriveAt(wide, 4)) {
    wide[2] = L'?';
    return wide;
  }
  if (wide.size() < kLongPathFrom) return wide;
  std::wstring full = FullWide(wide);
  if (full.starts_with(L"\\\\?\\") || full.starts_with(L"\\\\.\\")) return full;
  if (full.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

std::string FullWindowsPath(std::string_view path) {
  const std::wstring wide = WideFromUtf8(path);
  // A \\?\ path is taken as it is by the system: it is full already.
  if (wide.starts_with(L"\\\\?\\")) return std::string(path);
  return Utf8FromWide(FullWide(wide));
}

}  // namespace brenok
