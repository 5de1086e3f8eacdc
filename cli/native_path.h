#ifndef BRENOK_CLI_NATIVE_PATH_H_
#define BRENOK_CLI_NATIVE_PATH_H_

#include <filesystem>
#include <string>

namespace brenok {

// Conversions between the UTF-8 paths used inside the program and the
// standard library's paths (on Windows a plain string would be read in the
// ANSI code page).
inline std::filesystem::path NativePath(const std::string& utf8) {
#ifdef _WIN32
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
#else
  return std::filesystem::path(utf8);
#endif
}

inline std::string Utf8Path(const std::filesystem::path& path) {
#ifdef _WIN32
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
#else
  return path.string();
#endif
}

}  // namespace brenok

#endif  // BRENOK_CLI_NATIVE_PATH_H_
