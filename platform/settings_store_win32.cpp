// The settings file on Windows: the profile format in the file beside the
// executable, reached by its wide path so that a folder whose name holds
// characters outside the ANSI code page works. The same reader and writer
// as on every other system give the results of the system's profile
// functions on the same files; values are stored in the code page.

#include <windows.h>

#include <algorithm>
#include <string>

#include "platform/settings_file.h"
#include "platform/settings_path_win32.h"
#include "platform/settings_store.h"
#include "platform/wide_string_win32.h"

namespace brenok {
namespace {

// Closes a handle when it goes.
class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() {
    if (valid()) CloseHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }
  // Closes now; false when the close failed.
  bool Close() {
    const bool closed = CloseHandle(handle_) != 0;
    handle_ = INVALID_HANDLE_VALUE;
    return closed;
  }

 private:
  HANDLE handle_;
};

bool WriteAll(HANDLE file, const std::string& content) {
  size_t done = 0;
  while (done < content.size()) {
    const DWORD piece = static_cast<DWORD>(std::min<size_t>(content.size() - done, 1 << 20));
    DWORD written = 0;
    if (!WriteFile(file, content.data() + done, piece, &written, nullptr) || written == 0) {
      return false;
    }
    done += written;
  }
  return true;
}

// Creates a new file beside `target` under a name of its own, written into
// `temp`; INVALID_HANDLE_VALUE when none could be made.
HANDLE CreateFileBeside(const std::wstring& target, std::wstring& temp) {
  unsigned n = GetTickCount() & 0xFFFF;
  for (int tries = 0; tries < 100; ++tries, ++n) {
    temp = target + L".~" + std::to_wstring(n);
    HANDLE file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
  }
  return INVALID_HANDLE_VALUE;
}

}  // namespace

const char kSettingsLineEnd[] = "\r\n";

// The new text is written beside the file under a name of its own, flushed
// and moved over the file. The folder beside the executable exists; a
// missing one is not made.
bool ReplaceSettingsFile(const std::string& path, const std::string& content) {
  const std::wstring target = WideFromUtf8(path);
  std::wstring temp;
  Handle file(CreateFileBeside(target, temp));
  if (!file.valid()) return false;
  bool ok = WriteAll(file.get(), content) && FlushFileBuffers(file.get());
  ok = file.Close() && ok;
  ok = ok && MoveFileExW(temp.c_str(), target.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  if (!ok) DeleteFileW(temp.c_str());
  return ok;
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
