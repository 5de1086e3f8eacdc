// The files behind the temporary report files on Windows, through the
// UTF-16 ("W") functions so that every path the program holds can be used.

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cwctype>

#include "platform/file_system.h"
#include "platform/long_path_win32.h"
#include "platform/system_error.h"
#include "platform/wide_string_win32.h"

namespace brenok {
namespace {

// The system's text for the Windows error `error`, in English when the
// system has it.
std::string WindowsErrorText(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD flags =
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
  DWORD n = FormatMessageW(flags, nullptr, error, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                           reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  if (n == 0) {
    n = FormatMessageW(flags, nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  }
  std::wstring wide = n != 0 ? std::wstring(text, n) : L"";
  if (text != nullptr) LocalFree(text);
  while (!wide.empty() && (wide.back() == L'\r' || wide.back() == L'\n' || wide.back() == L'.')) {
    wide.pop_back();
  }
  return wide.empty() ? "Windows error " + std::to_string(error) : Utf8FromWide(wide);
}

class WindowsFile final : public WritableFile {
 public:
  explicit WindowsFile(HANDLE handle) : handle_(handle) {}
  ~WindowsFile() override { Close(); }

  bool Write(std::string_view bytes) override {
    if (handle_ == INVALID_HANDLE_VALUE) return false;
    while (!bytes.empty()) {
      const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 30));
      DWORD written = 0;
      if (!WriteFile(handle_, bytes.data(), chunk, &written, nullptr) || written == 0) {
        if (error_.empty()) error_ = WindowsErrorText(GetLastError());
        return false;
      }
      bytes.remove_prefix(written);
    }
    return true;
  }
  bool Close() override {
    if (handle_ == INVALID_HANDLE_VALUE) return closed_ok_;
    closed_ok_ = CloseHandle(handle_) != 0;
    if (!closed_ok_ && error_.empty()) error_ = WindowsErrorText(GetLastError());
    handle_ = INVALID_HANDLE_VALUE;
    return closed_ok_;
  }
  std::string Error() const override { return error_; }

 private:
  HANDLE handle_;
  bool closed_ok_ = true;
  std::string error_;
};

DWORD Attributes(const std::string& path) { return GetFileAttributesW(WidePath(path).c_str()); }

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// Where the name `count` names after `from` in `path` ends (past its
// separator), or the end of `path`.
size_t PastNames(const std::wstring& path, size_t from, int count) {
  for (int i = 0; i < count; ++i) {
    const size_t separator = path.find_first_of(L"\\/", from);
    if (separator == std::wstring::npos) return path.size();
    from = separator + 1;
  }
  return from;
}

// The length of the root of `path`: C:\, \\?\C:\, \\server\share\,
// \\?\UNC\server\share\, \ or nothing.
size_t RootLength(const std::wstring& path) {
  const auto drive_at = [&](size_t at) {
    return path.size() >= at + 2 && path[at + 1] == L':' && iswalpha(path[at]);
  };
  if (path.starts_with(L"\\\\?\\UNC\\")) return PastNames(path, 8, 2);
  if (path.starts_with(L"\\\\?\\") || path.starts_with(L"\\\\.\\")) {
    return drive_at(4) ? PastNames(path, 4, 1) : PastNames(path, 4, 0);
  }
  if (path.starts_with(L"\\\\")) return PastNames(path, 2, 2);
  if (drive_at(0)) return path.size() > 2 && IsSeparator(path[2]) ? 3 : 2;
  return !path.empty() && IsSeparator(path[0]) ? 1 : 0;
}

// Makes the folder `path` (a WidePath) and those it lies in. True when it
// is a folder at the end; else `error` holds the last failure (0 when each
// name was there already).
bool MakeWideFolders(const std::wstring& path, DWORD& error) {
  error = 0;
  for (size_t at = RootLength(path); at < path.size(); ++at) {
    const size_t end = path.find_first_of(L"\\/", at);
    if (end != at) {
      const std::wstring folder = path.substr(0, end);
      if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
        error = GetLastError();
      }
    }
    if (end == std::wstring::npos) break;
    at = end;
  }
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

class WindowsFileSystem final : public FileSystem {
 public:
  char Separator() const override { return '\\'; }

  bool IsFolder(const std::string& path) override {
    const DWORD attributes = Attributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
  }

  std::string SystemTempFolder() override {
    wchar_t buffer[MAX_PATH + 1] = {};
    DWORD n = GetTempPathW(MAX_PATH + 1, buffer);
    if (n == 0 || n > MAX_PATH) return "";
    return Utf8FromWide(std::wstring_view(buffer, n));
  }

  // A new file takes the access rules of its folder either way.
  Created CreateNewFile(const std::string& path, Access) override {
    Created created;
    // CREATE_NEW never opens or replaces a file that exists. The file lies
    // in a folder of the user's own, whose access rules it takes.
    HANDLE handle = CreateFileW(WidePath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      const DWORD error = GetLastError();
      // A folder of that name answers "access denied": the name is taken
      // all the same.
      const bool taken = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ||
                         (error == ERROR_ACCESS_DENIED && Exists(path));
      created.status = taken ? CreateStatus::kExists : CreateStatus::kFailed;
      created.error = WindowsErrorText(error);
      return created;
    }
    created.status = CreateStatus::kCreated;
    created.file = std::make_unique<WindowsFile>(handle);
    return created;
  }

  std::vector<std::string> ListFolder(const std::string& folder) override {
    std::vector<std::string> names;
    std::wstring pattern = WidePath(folder);
    if (!pattern.empty() && pattern.back() != L'\\' && pattern.back() != L'/') pattern += L'\\';
    pattern += L'*';
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW(pattern.c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
      const std::wstring_view name = found.cFileName;
      if (name != L"." && name != L"..") names.push_back(Utf8FromWide(name));
    } while (FindNextFileW(find, &found));
    FindClose(find);
    return names;
  }

  bool DeleteFile(const std::string& path) override {
    // Only files: a folder or link that happens to carry a report's name stays.
    const DWORD attributes = Attributes(path);
    if (attributes == INVALID_FILE_ATTRIBUTES ||
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))) {
      return false;
    }
    return DeleteFileW(WidePath(path).c_str()) != 0;
  }

  bool Exists(const std::string& path) override {
    return Attributes(path) != INVALID_FILE_ATTRIBUTES;
  }

  bool MakeFolders(const std::string& path, std::string& error) override {
    DWORD failure = 0;
    if (MakeWideFolders(WidePath(path), failure)) return true;
    error = failure != 0 && failure != ERROR_ALREADY_EXISTS ? WindowsErrorText(failure)
                                                            : SystemErrorText(ENOTDIR);
    return false;
  }

  std::string FullPath(const std::string& path) override { return FullWindowsPath(path); }
};

}  // namespace

std::unique_ptr<FileSystem> MakeSystemFileSystem() { return std::make_unique<WindowsFileSystem>(); }

}  // namespace brenok
