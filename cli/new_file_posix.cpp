/*
 * Creates output files through a descriptor, because O_CREAT with O_EXCL makes the existence check
 * and the creation one atomic step.
 */
#include <fcntl.h>
#include <unistd.h>

#include "cli/new_file.h"

namespace brenok {

std::FILE* CreateNewOutputFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  std::FILE* file = fdopen(fd, "wb");
  // Without a stream, nothing else would close the descriptor.
  if (file == nullptr) ::close(fd);
  return file;
}

std::filesystem::path NativePath(const std::string& utf8) { return std::filesystem::path(utf8); }

std::string Utf8Path(const std::filesystem::path& path) { return path.string(); }

}  // namespace brenok
