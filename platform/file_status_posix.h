#ifndef BRENOK_PLATFORM_FILE_STATUS_POSIX_H_
#define BRENOK_PLATFORM_FILE_STATUS_POSIX_H_

#include <string>

namespace brenok {

// True when `path` names a folder, following symbolic links.
bool IsDirectory(const std::string& path);

}  // namespace brenok

#endif  // BRENOK_PLATFORM_FILE_STATUS_POSIX_H_
