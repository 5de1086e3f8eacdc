/*
 * Answers by stat, so a missing or unreachable path counts as no folder.
 */
#include "platform/file_status_posix.h"

#include <sys/stat.h>

namespace brenok {

bool IsDirectory(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace brenok
