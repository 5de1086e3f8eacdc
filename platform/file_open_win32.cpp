#include <windows.h>

#include <string>

#include "platform/file_open.h"

namespace brenok {

// Paths are UTF-8 inside the program; Windows opens them as UTF-16.
FilePtr OpenFileForReading(const std::string& path) {
  int n = MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), nullptr, 0);
  if (n <= 0 && !path.empty()) return nullptr;
  std::wstring wide(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), wide.data(), n);
  return FilePtr(_wfopen(wide.c_str(), L"rb"));
}

}  // namespace brenok
