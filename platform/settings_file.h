#ifndef BRENOK_PLATFORM_SETTINGS_FILE_H_
#define BRENOK_PLATFORM_SETTINGS_FILE_H_

#include <string>

#include "platform/settings_store.h"

namespace brenok {

// The settings file as a whole, one implementation per system; the profile
// store reads it through the file service and changes single keys on top
// of these.

// How the lines of a settings file end until the file itself shows how:
// LF on POSIX, CR LF on Windows (as the system's profile functions write).
extern const char kSettingsLineEnd[];

// Replaces the file at `path` with `content` as one step, so that a failed
// write (a full disk) leaves the old file whole, creating the file's folder
// when it is missing (on Windows it is the program's own folder, which
// exists). A link is followed: the file it names is replaced, the link stays.
// Returns false when the file could not be replaced.
bool ReplaceSettingsFile(const std::string& path, const std::string& content);

}  // namespace brenok

#endif  // BRENOK_PLATFORM_SETTINGS_FILE_H_
