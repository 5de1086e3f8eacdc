/*
 * Joins paths and finds their last name by scanning for separators, all through one test settled
 * at compile time: a backslash separates names only in a Windows build.
 */
#include "platform/path_names.h"

namespace brenok {

bool IsPathSeparator(char c) {
#ifdef _WIN32
  return c == '/' || c == '\\';
#else
  return c == '/';
#endif
}

std::string JoinPath(std::string_view folder, std::string_view name, char separator) {
  std::string path(folder);
  if (!path.empty() && !IsPathSeparator(path.back()) && path.back() != separator) {
    path.push_back(separator);
  }
  path.append(name);
  return path;
}

std::string_view LastName(std::string_view path) {
  size_t start = path.size();
  while (start > 0 && !IsPathSeparator(path[start - 1])) --start;
  return path.substr(start);
}

}  // namespace brenok
