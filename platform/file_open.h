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

// Opens the file at `path` (UTF-8) for reading bytes. Null when it cannot be
// opened.
FilePtr OpenFileForReading(const std::string& path);

}  // namespace brenok

#endif  // BRENOK_PLATFORM_FILE_OPEN_H_
