#ifndef BRENOK_PLATFORM_PATH_NAMES_H_
#define BRENOK_PLATFORM_PATH_NAMES_H_

#include <string>
#include <string_view>

namespace brenok {

// Paths as text: the one place where the program joins and splits them.

// True for a character that separates the names of a path: '/', and on
// Windows '\\' too.
bool IsPathSeparator(char c);

// `name` inside `folder`: `separator` between them unless `folder` is empty
// or already ends in a separator.
std::string JoinPath(std::string_view folder, std::string_view name, char separator);

// The last name of `path` (all of it when it has no separator).
std::string_view LastName(std::string_view path);

}  // namespace brenok

#endif  // BRENOK_PLATFORM_PATH_NAMES_H_
