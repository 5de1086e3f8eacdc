/*
 * Decides from the arguments whether to show the help, show the version or run, and supplies the
 * help text.
 */
#include "app/desktop_arguments.h"

namespace brenok {

DesktopRequest ReadDesktopArguments(const FileList& arguments) {
  // An option counts only when it stands alone: with "--help a.c" the answer is kRun, and both
  // arguments are left to be taken as files.
  if (arguments.size() != 1) return DesktopRequest::kRun;
  if (arguments[0] == "--help") return DesktopRequest::kHelp;
  if (arguments[0] == "--version") return DesktopRequest::kVersion;
  return DesktopRequest::kRun;
}

// The two options and the rule that other arguments are files are written out here by hand, so a
// change in ReadDesktopArguments needs one here too.
std::string DesktopUsageText() {
  return "Usage: brenok [FILE...]\n"
         "\n"
         "Shows the block structure of C, C++ and Java source files.\n"
         "\n"
         "Without files, a small drop window stays on top of the desktop: drop source\n"
         "files on it to get their reports, drag it with the left button, right-click\n"
         "it (or press the Menu key or Shift+F10) for the menu of settings and 終了.\n"
         "With files, their reports are made at once and the program ends; the exit\n"
         "status is 1 when a file was refused or could not be read.\n"
         "Every argument is a file, also one that begins with \"-\", except:\n"
         "\n"
         "  --help     show this help and exit\n"
         "  --version  show the version and exit\n"
         "\n"
         "Settings: $XDG_CONFIG_HOME/brenok/BRENOKIE.ini (by default ~/.config/brenok/).\n"
         "For scripts and terminals, brenok-report writes the same reports.\n";
}

}  // namespace brenok
