#ifndef BRENOK_PLATFORM_PATH_NAMES_H_
#define BRENOK_PLATFORM_PATH_NAMES_H_

#include <string>
#include <string_view>

namespace brenok {

// Paths as text: the one place where the program joins and splits them.

// True for a character that separates the names of a path: '/', and on
// Windows '\\' too.
bool IsPathSeparator(char c);

// The rules of a system's paths where systems differ.
enum class PathRules {
  kPosix,    // '/' alone separates names; every other character is a name's
  kWindows,  // '\\' separates names too, and ':' names a drive or a stream
};

// The rules of the system whose file service separates names with
// `separator` (FileSystem::Separator()).
constexpr PathRules PathRulesOf(char separator) {
  return separator == '\\' ? PathRules::kWindows : PathRules::kPosix;
}

// `name` inside `folder`: `separator` between them unless `folder` is empty
// or already ends in a separator.
std::string JoinPath(std::string_view folder, std::string_view name, char separator);

// `path` with each "/" turned into `separator` (the system's), so that a
// path shown or joined uses one separator throughout.
std::string WithSeparator(std::string path, char separator);

// The last name of `path` (all of it when it has no separator).
std::string_view LastName(std::string_view path);

// True when some name of `path` is one Windows keeps for a device (CON,
// PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9, CONIN$, CONOUT$), in any case,
// with any ending and trailing dots or blanks ("aux.c", "Con .txt"): such a
// path names the device, not a file, wherever it lies.
bool NamesWindowsDevice(std::string_view path);

// The reason given for such a path.
inline constexpr char kWindowsDeviceReason[] = "a name Windows keeps for a device";

}  // namespace brenok

#endif  // BRENOK_PLATFORM_PATH_NAMES_H_
