#ifndef BRENOK_PLATFORM_FILE_OPEN_H_
#define BRENOK_PLATFORM_FILE_OPEN_H_

#include <cstdio>
#include <memory>
#include <string>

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

}  // namespace brenok

#endif  // BRENOK_PLATFORM_FILE_OPEN_H_
