#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_open.h"

namespace brenok {

FilePtr OpenFileForReading(const std::string& path) {
  // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; the file
  // is then checked through the descriptor, so nothing can be swapped in
  // between the check and the read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  // Reads of a regular file never wait; blocking mode is restored anyway so
  // that the stream behaves as usual.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  std::FILE* file = ::fdopen(fd, "rb");
  if (file == nullptr) ::close(fd);
  return FilePtr(file);
}

}  // namespace brenok
