#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <string>

#include "platform/file_open.h"
#include "platform/long_path_win32.h"

namespace brenok {

// Paths are UTF-8 inside the program; Windows opens them as UTF-16.
FilePtr OpenFileForReading(const std::string& path) {
  const std::wstring wide = WidePath(path);
  // A folder cannot be opened this way (that needs FILE_FLAG_BACKUP_SEMANTICS);
  // a device (CON, NUL, COM1) or a pipe opens, and is refused by its type.
  HANDLE handle = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    CloseHandle(handle);
    return nullptr;
  }
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
  if (fd < 0) {
    CloseHandle(handle);
    return nullptr;
  }
  std::FILE* file = _fdopen(fd, "rb");
  if (file == nullptr) _close(fd);  // closes the handle too
  return FilePtr(file);
}

bool ReadRegularFile(const std::string& path, ReadBuffer& buffer) {
  buffer.set_size(0);
  FilePtr file = OpenFileForReading(path);
  if (!file) return false;
  // One byte more than the size, so that the end shows in the first read
  // when the file has not grown; then on until the end in case it has.
  const __int64 size = _filelengthi64(_fileno(file.get()));
  buffer.Reserve(size > 0 ? static_cast<size_t>(size) + 1 : 1 << 16);
  size_t length = 0;
  for (size_t n;
       (n = std::fread(buffer.data() + length, 1, buffer.capacity() - length, file.get())) > 0;) {
    length += n;
    buffer.set_size(length);
    if (length == buffer.capacity()) buffer.Reserve(2 * length);
  }
  if (std::ferror(file.get())) {
    buffer.set_size(0);
    return false;
  }
  return true;
}

}  // namespace brenok
