#ifndef BRENOK_PLATFORM_FILE_OPEN_H_
#define BRENOK_PLATFORM_FILE_OPEN_H_

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace brenok {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Opens the regular file at `path` (UTF-8) for reading bytes. Null when it
// cannot be opened or is not a regular file: a FIFO, a device, a folder or a
// link to one is never read, and opening one never waits (a FIFO without a
// writer would block the caller for ever).
FilePtr OpenFileForReading(const std::string& path);

// Memory into which files are read one after another: kept from file to
// file, grown when a file needs more, and never filled before a read.
class ReadBuffer {
 public:
  // The bytes of the last file read.
  std::string_view bytes() const { return {data_.get(), size_}; }

  // Room for at least `capacity` bytes; the first size() bytes are kept.
  void Reserve(size_t capacity) {
    if (capacity <= capacity_) return;
    capacity = std::max(capacity, 2 * capacity_);
    std::unique_ptr<char[]> bigger(new char[capacity]);
    if (size_ > 0) std::memcpy(bigger.get(), data_.get(), size_);
    data_ = std::move(bigger);
    capacity_ = capacity;
  }
  char* data() { return data_.get(); }
  size_t size() const { return size_; }
  size_t capacity() const { return capacity_; }
  void set_size(size_t size) { size_ = size; }  // at most capacity()

 private:
  std::unique_ptr<char[]> data_;
  size_t capacity_ = 0;
  size_t size_ = 0;
};

// Reads the whole of the regular file at `path` (UTF-8) into `buffer`, as
// OpenFileForReading opens it (never waiting on a FIFO): on POSIX with one
// read of the file's size straight into the buffer and one more that finds
// its end. False (and the buffer empty) when the file cannot be opened, is
// not a regular file, or a read fails.
bool ReadRegularFile(const std::string& path, ReadBuffer& buffer);

}  // namespace brenok

#endif  // BRENOK_PLATFORM_FILE_OPEN_H_
