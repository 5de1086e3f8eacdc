/*
 * Treats paths as plain text, without asking the file system. Joining and taking the last name
 * rely on the system's own IsPathSeparator, while the device check splits at both slashes on every
 * system, so its answer is the same everywhere.
 */
#include "platform/path_names.h"

namespace brenok {

std::string JoinPath(std::string_view folder, std::string_view name, char separator) {
  std::string path(folder);
  // The caller's `separator` counts as well, so "C:\" gets no second backslash even where
  // IsPathSeparator knows '/' alone.
  if (!path.empty() && !IsPathSeparator(path.back()) && path.back() != separator) {
    path.push_back(separator);
  }
  path.append(name);
  return path;
}

std::string WithSeparator(std::string path, char separator) {
  for (char& c : path) {
    if (c == '/') c = separator;
  }
  return path;
}

std::string_view LastName(std::string_view path) {
  size_t start = path.size();
  while (start > 0 && !IsPathSeparator(path[start - 1])) --start;
  return path.substr(start);
}

namespace {

bool IsWindowsDeviceName(std::string_view name) {
  // The device is named by what comes before the first dot, blanks at its
  // end left out.
  name = name.substr(0, name.find('.'));
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  std::string upper(name);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  if (upper == "CON" || upper == "PRN" || upper == "AUX" || upper == "NUL" || upper == "CONIN$" ||
      upper == "CONOUT$") {
    return true;
  }
  // "com1.log" matches as COM1; "COM0" and "COM10" do not.
  return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) &&
         upper[3] >= '1' && upper[3] <= '9';
}

}  // namespace

bool NamesWindowsDevice(std::string_view path) {
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = path.size();
    if (IsWindowsDeviceName(path.substr(start, end - start))) return true;
    // After the last name this is path.size() + 1, which ends the loop.
    start = end + 1;
  }
  return false;
}

}  // namespace brenok
