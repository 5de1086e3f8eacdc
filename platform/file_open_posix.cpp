#include "platform/file_open.h"

namespace brenok {

FilePtr OpenFileForReading(const std::string& path) {
  return FilePtr(std::fopen(path.c_str(), "rb"));
}

}  // namespace brenok
