#ifndef BRENOK_PLATFORM_DESKTOP_ENTRY_POSIX_H_
#define BRENOK_PLATFORM_DESKTOP_ENTRY_POSIX_H_

#include <string>
#include <string_view>
#include <vector>

namespace brenok {

// What the launcher needs of a desktop entry (a ".desktop" file): its
// command line and whether it runs in a terminal.
struct DesktopEntry {
  bool terminal = false;          // Terminal=true
  std::vector<std::string> exec;  // Exec, split into arguments, field codes kept
};

// Reads the "[Desktop Entry]" group of a desktop file's text: Exec (with
// its escapes and quoting undone) and Terminal. Other groups and keys are
// skipped.
DesktopEntry ParseDesktopEntry(std::string_view text);

// The command that opens `path` with `entry`: %f, %F, %u and %U become the
// path (appended when the command has none of them), %% a percent sign;
// other field codes are dropped.
std::vector<std::string> EntryCommand(const DesktopEntry& entry, const std::string& path);

// The file of the desktop entry `id` ("viewer.desktop") in the applications
// folders of $XDG_DATA_HOME (by default ~/.local/share) and $XDG_DATA_DIRS
// (by default /usr/local/share:/usr/share), the first found; "" for none.
std::string FindDesktopFile(const std::string& id);

}  // namespace brenok

#endif  // BRENOK_PLATFORM_DESKTOP_ENTRY_POSIX_H_
