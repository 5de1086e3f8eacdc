#include <errno.h>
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

bool ReadRegularFile(const std::string& path, ReadBuffer& buffer) {
  buffer.set_size(0);
  // As OpenFileForReading: a FIFO's open does not wait, and the type is
  // checked through the descriptor. A regular file's reads never wait, so
  // O_NONBLOCK may stay.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  // One byte more than the size, so that the end shows in the first read
  // when the file has not grown; then on until the end in case it has.
  if (ok) buffer.Reserve(static_cast<size_t>(st.st_size) + 1);
  size_t length = 0;
  while (ok) {
    if (length == buffer.capacity()) buffer.Reserve(2 * length);
    const ssize_t n = ::read(fd, buffer.data() + length, buffer.capacity() - length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    length += static_cast<size_t>(n);
    buffer.set_size(length);
  }
  ::close(fd);
  buffer.set_size(ok ? length : 0);
  return ok;
}

}  // namespace brenok
