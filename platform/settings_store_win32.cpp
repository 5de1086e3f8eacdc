// The settings file on Windows: the system's profile functions on the file
// beside the executable. They read and write the ANSI code page's bytes, so
// values pass through the code page as on every other system.

#include <windows.h>

#include <string>
#include <vector>

#include "platform/ascii_text.h"
#include "platform/settings_path_win32.h"
#include "platform/settings_store.h"
#include "platform/wide_string_win32.h"

namespace brenok {
namespace {

// The buffer of a read: 512 characters of which 511 are offered, so that
// the longest value that comes back is 510 bytes and its NUL.
constexpr size_t kReadBuffer = 512;
constexpr DWORD kReadOffered = 511;

}  // namespace

std::string ProfileSettingsStore::Read(const std::string& section, const std::string& key) {
  std::vector<char> buffer(kReadBuffer, ' ');
  GetPrivateProfileStringA(Stored(section).c_str(), Stored(key).c_str(), "", buffer.data(),
                           kReadOffered, AnsiFromUtf8(path_).c_str());
  const std::string_view text(buffer.data(), buffer.size());
  const size_t nul = text.find('\0');
  std::string value = nul != std::string_view::npos ? std::string(text.substr(0, nul))
                                                    : std::string(TrimBlanks(text));
  return Shown(std::move(value));
}

void ProfileSettingsStore::Write(const std::string& section, const std::string& key,
                                 const std::string& value) {
  const std::string stored = StoredValue(value);
  WritePrivateProfileStringA(Stored(section).c_str(), Stored(key).c_str(), stored.c_str(),
                             AnsiFromUtf8(path_).c_str());
}

std::string SettingsFilePathBeside(const std::string& executable_path) {
  const size_t separator = executable_path.find_last_of("\\/");
  const std::string folder =
      separator == std::string::npos ? "" : executable_path.substr(0, separator + 1);
  return folder + "BRENOKIE.ini";
}

std::string SettingsFilePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return SettingsFilePathBeside("");
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  return SettingsFilePathBeside(Utf8FromWide(path));
}

}  // namespace brenok
