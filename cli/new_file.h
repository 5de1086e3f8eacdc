#ifndef BRENOK_CLI_NEW_FILE_H_
#define BRENOK_CLI_NEW_FILE_H_

#include <cstdio>
#include <filesystem>
#include <string>

namespace brenok {

// Creates the file `path` (UTF-8) and opens it for writing bytes, only when
// no file of that name exists: an existing file is never opened or
// replaced. Null when the name is taken or the file cannot be made.
std::FILE* CreateNewOutputFile(const std::string& path);

// Conversions between UTF-8 paths and the standard library's paths.
std::filesystem::path NativePath(const std::string& utf8);
std::string Utf8Path(const std::filesystem::path& path);

}  // namespace brenok

#endif  // BRENOK_CLI_NEW_FILE_H_
