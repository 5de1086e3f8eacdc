#ifndef BRENOK_PLATFORM_FILE_OPEN_H_
#define BRENOK_PLATFORM_FILE_OPEN_H_

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "platform/read_buffer.h"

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

// Reads the whole of the regular file at `path` (UTF-8) into `buffer`, as
// OpenFileForReading opens it (never waiting on a FIFO): on POSIX with one
// read of the file's size straight into the buffer and one more that finds
// its end. False (and the buffer empty) when the file cannot be opened, is
// not a regular file, or a read fails.
bool ReadRegularFile(const std::string& path, ReadBuffer& buffer);

}  // namespace brenok

#endif  // BRENOK_PLATFORM_FILE_OPEN_H_
