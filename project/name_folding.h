#ifndef BRENOK_PROJECT_NAME_FOLDING_H_
#define BRENOK_PROJECT_NAME_FOLDING_H_

#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace brenok {

// How the file system of an output folder compares names: two page names
// that differ but compare the same there would be one file.
enum class NameFolding {
  kExact,    // byte for byte (most POSIX file systems)
  kCase,     // without regard to the case of ASCII letters (a POSIX folder on
             // a case-folding file system)
  kWindows,  // as kCase, and each name's trailing dots and blanks left out
};

// `relative` ('/' between names) as `folding` compares it: two names the
// file system takes as one give the same text.
std::string FoldedName(std::string_view relative, NameFolding folding);

// How the file system of the existing folder `folder` compares names:
// always kWindows on Windows; on POSIX, looked at rather than guessed: the
// name `probe` of a file in the folder is looked up in upper case, and
// kCase when that finds the same file. kExact when `probe` is not there.
NameFolding FoldingOf(FileSystem& files, const std::string& folder, const std::string& probe);

}  // namespace brenok

#endif  // BRENOK_PROJECT_NAME_FOLDING_H_
