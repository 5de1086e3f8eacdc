// The files behind the temporary report files on Windows, through the
// UTF-16 ("W") functions so that every path the program holds can be used.

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cwctype>
#include <filesystem>
#include <system_error>

#include "platform/file_system.h"
#include "platform/long_path_win32.h"
#include "platform/path_names.h"
#include "platform/system_error.h"
#include "platform/wide_string_win32.h"

namespace brenok {
namespace {

// The system's text for the Windows error `error`, in English when the
// system has it.
std::string WindowsErrorText(DWORD error) {
  // FORMAT_MESSAGE_ALLOCATE_BUFFER makes the system allocate the text and store its address here,
  // hence the cast of a pointer's address below; LocalFree must release it.
  wchar_t* text = nullptr;
  const DWORD flags =
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
  DWORD n = FormatMessageW(flags, nullptr, error, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                           reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  // Without an English text, language 0 lets the system pick one it has.
  if (n == 0) {
    n = FormatMessageW(flags, nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  }
  std::wstring wide = n != 0 ? std::wstring(text, n) : L"";
  if (text != nullptr) LocalFree(text);
  // System texts usually end in a full stop and a line break: "Access is denied.\r\n" becomes
  // "Access is denied".
  while (!wide.empty() && (wide.back() == L'\r' || wide.back() == L'\n' || wide.back() == L'.')) {
    wide.pop_back();
  }
  // With no text at all the number still shows: code 5 gives "Windows error 5".
  return wide.empty() ? "Windows error " + std::to_string(error) : Utf8FromWide(wide);
}

// Owns the handle it is given: the destructor closes it if Close has not. The first failure's text
// is kept; later ones do not overwrite it.
class WindowsFile final : public WritableFile {
 public:
  explicit WindowsFile(HANDLE handle) : handle_(handle) {}
  ~WindowsFile() override { Close(); }

  bool Write(std::string_view bytes) override {
    if (handle_ == INVALID_HANDLE_VALUE) return false;
    while (!bytes.empty()) {
      // WriteFile counts in 32 bits, so a larger view goes out in pieces: 3 GiB takes at least
      // three calls. Uncapped, a size of exactly 4 GiB would be cast to 0.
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
    // Marks the file closed even when CloseHandle failed, so the handle is not closed again and a
    // second Close repeats the first answer.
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

// The status of a path that names a device rather than a file: neither
// looked at nor read (a device such as CON would wait for input), and
// never taken for a file that is not there.
FileStatus DeviceName() {
  return FileStatus::Failed(FileStatus::Code::kNotRegular, kWindowsDeviceReason);
}

// A status from the Windows error `error`. Its reason is the C runtime's
// text for the failures it has one for, as on POSIX ("No such file or
// directory"), so that a message reads the same on both systems; the
// system's own text for the others.
FileStatus Failure(DWORD error) {
  using Code = FileStatus::Code;
  Code code = Code::kFailed;
  int number = 0;  // the C runtime's error number, where it has one
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
      code = Code::kNotFound;
      number = ENOENT;
      break;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      code = Code::kExists;
      number = EEXIST;
      break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      code = Code::kNoSpace;
      number = ENOSPC;
      break;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      number = EACCES;
      break;
    case ERROR_DIR_NOT_EMPTY:
      number = ENOTEMPTY;
      break;
    case ERROR_DIRECTORY:
      number = ENOTDIR;
      break;
    default:
      break;
  }
  return FileStatus::Failed(code, number != 0 ? SystemErrorText(number) : WindowsErrorText(error));
}

FileStatus NotRegular() {
  return FileStatus::Failed(FileStatus::Code::kNotRegular, "not a regular file");
}

FileStatus TooLarge() {
  return FileStatus::Failed(FileStatus::Code::kTooLarge, SystemErrorText(EFBIG));
}

// Closes a handle at the end of its scope.
class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

FileKind KindOf(DWORD attributes) {
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return FileKind::kLink;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return FileKind::kFolder;
  return FileKind::kFile;
}

class WindowsFileSystem final : public FileSystem {
 public:
  char Separator() const override { return '\\'; }

  bool IsFolder(const std::string& path) override {
    const DWORD attributes = Attributes(path);
    // INVALID_FILE_ATTRIBUTES has every bit set, so it would pass the directory test if it were
    // not ruled out first.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
  }

  std::string SystemTempFolder() override {
    wchar_t buffer[MAX_PATH + 1] = {};
    DWORD n = GetTempPathW(MAX_PATH + 1, buffer);
    // On success n is the length without the terminator; when the buffer is too small, n is the
    // size needed and the buffer holds no usable path.
    if (n == 0 || n > MAX_PATH) return "";
    return Utf8FromWide(std::wstring_view(buffer, n));
  }

  FileStatus ReadFile(const std::string& path, size_t max_bytes, ReadBuffer& buffer) override {
    buffer.set_size(0);
    if (NamesWindowsDevice(path)) return DeviceName();
    // A folder cannot be opened this way (that needs
    // FILE_FLAG_BACKUP_SEMANTICS); a device (CON, NUL, COM1) or a pipe
    // opens, and is refused by its type.
    const Handle file(CreateFileW(WidePath(path).c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) {
      const DWORD error = GetLastError();
      const DWORD attributes = Attributes(path);
      if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return NotRegular();
      }
      return Failure(error);
    }
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileType(file.get()) != FILE_TYPE_DISK ||
        !GetFileInformationByHandle(file.get(), &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      return NotRegular();
    }
    const uint64_t size = (uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
    if (size > max_bytes) return TooLarge();
    DWORD error = 0;
    const FillEnd end = FillBuffer(
        buffer, static_cast<size_t>(size), max_bytes, [&](char* at, size_t n) -> long long {
          DWORD got = 0;
          const DWORD chunk = static_cast<DWORD>(std::min<size_t>(n, 1u << 30));
          if (::ReadFile(file.get(), at, chunk, &got, nullptr)) {
            return got;
          }
          error = GetLastError();
          return -1;
        });
    if (end == FillEnd::kWhole) return FileStatus::Ok();
    buffer.set_size(0);
    return end == FillEnd::kTooLarge ? TooLarge() : Failure(error);
  }

  FileStatus Stat(const std::string& path, Links links, FileInfo& info) override {
    if (NamesWindowsDevice(path)) return DeviceName();
    DWORD flags = FILE_FLAG_BACKUP_SEMANTICS;  // folders open too
    if (links == Links::kDoNotFollow) flags |= FILE_FLAG_OPEN_REPARSE_POINT;
    const std::wstring wide = WidePath(path);
    const Handle file(CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, flags, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) return Failure(GetLastError());
    info = FileInfo();
    BY_HANDLE_FILE_INFORMATION found;
    if (GetFileType(file.get()) != FILE_TYPE_DISK ||
        !GetFileInformationByHandle(file.get(), &found)) {
      return FileStatus::Ok();  // a device or a pipe: kOther
    }
    info.kind = KindOf(found.dwFileAttributes);
    if (info.kind == FileKind::kFile) {
      info.size = (uint64_t{found.nFileSizeHigh} << 32) | found.nFileSizeLow;
    }
    info.device = found.dwVolumeSerialNumber;
    info.number = (uint64_t{found.nFileIndexHigh} << 32) | found.nFileIndexLow;
    // The time as std::filesystem counts it, so that times recorded by
    // either stay comparable.
    std::error_code error;
    const std::filesystem::file_time_type time =
        std::filesystem::last_write_time(std::filesystem::path(wide), error);
    info.modified = error ? 0 : static_cast<int64_t>(time.time_since_epoch().count());
    return FileStatus::Ok();
  }

  FileStatus ListFolder(const std::string& folder, std::vector<FolderEntry>& entries) override {
    entries.clear();
    if (NamesWindowsDevice(folder)) return DeviceName();
    std::wstring pattern = WidePath(folder);
    if (!pattern.empty() && pattern.back() != L'\\' && pattern.back() != L'/') pattern += L'\\';
    pattern += L'*';
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW(pattern.c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return Failure(GetLastError());
    do {
      const std::wstring_view name = found.cFileName;
      if (name != L"." && name != L"..") {
        entries.push_back({Utf8FromWide(name), KindOf(found.dwFileAttributes)});
      }
    } while (FindNextFileW(find, &found));
    const DWORD error = GetLastError();
    FindClose(find);
    if (error != ERROR_NO_MORE_FILES) {
      entries.clear();
      return Failure(error);
    }
    return FileStatus::Ok();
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

  FileStatus RenameOver(const std::string& from, const std::string& to) override {
    if (MoveFileExW(WidePath(from).c_str(), WidePath(to).c_str(), MOVEFILE_REPLACE_EXISTING)) {
      return FileStatus::Ok();
    }
    return Failure(GetLastError());
  }

  FileStatus RemoveFile(const std::string& path) override {
    // Only files: a folder or link that happens to carry a report's name stays.
    const DWORD attributes = Attributes(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) return Failure(GetLastError());
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) return NotRegular();
    if (DeleteFileW(WidePath(path).c_str())) return FileStatus::Ok();
    return Failure(GetLastError());
  }

  FileStatus RemoveEmptyFolder(const std::string& path) override {
    if (RemoveDirectoryW(WidePath(path).c_str())) return FileStatus::Ok();
    return Failure(GetLastError());
  }

  bool Exists(const std::string& path) override {
    return Attributes(path) != INVALID_FILE_ATTRIBUTES;
  }

  CreateStatus CreateNewFolder(const std::string& path, std::string& error) override {
    // The folder inherits the temporary folder's access, which is the user's.
    if (CreateDirectoryW(WideFromUtf8(path).c_str(), nullptr)) return CreateStatus::kCreated;
    const DWORD failure = GetLastError();
    if (failure == ERROR_ALREADY_EXISTS) return CreateStatus::kExists;
    error = WindowsErrorText(failure);
    return CreateStatus::kFailed;
  }

  FileStatus MakeFolders(const std::string& path) override {
    DWORD failure = 0;
    if (MakeWideFolders(WidePath(path), failure)) return FileStatus::Ok();
    if (failure != 0 && failure != ERROR_ALREADY_EXISTS) return Failure(failure);
    return FileStatus::Failed(FileStatus::Code::kExists, SystemErrorText(ENOTDIR));
  }

  std::string FullPath(const std::string& path) override { return FullWindowsPath(path); }
};

}  // namespace

std::unique_ptr<FileSystem> MakeSystemFileSystem() { return std::make_unique<WindowsFileSystem>(); }

}  // namespace brenok
