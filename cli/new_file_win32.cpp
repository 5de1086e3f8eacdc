/*
 * Creates output files through a descriptor, with the path passed as wide characters so that names
 * outside the ANSI code page survive.
 */
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include "cli/new_file.h"

namespace brenok {

std::FILE* CreateNewOutputFile(const std::string& path) {
  const int fd = _wopen(NativePath(path).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY,
                        _S_IREAD | _S_IWRITE);
  if (fd < 0) return nullptr;
  std::FILE* file = _fdopen(fd, "wb");
  // After a successful _fdopen the stream owns the descriptor, so it is closed here only on
  // failure.
  if (file == nullptr) _close(fd);
  return file;
}

std::filesystem::path NativePath(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8Path(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace brenok
