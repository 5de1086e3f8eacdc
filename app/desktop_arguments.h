#ifndef BRENOK_APP_DESKTOP_ARGUMENTS_H_
#define BRENOK_APP_DESKTOP_ARGUMENTS_H_

#include <string>

#include "app/intake.h"

namespace brenok {

// What the desktop program's arguments ask for.
enum class DesktopRequest {
  kRun,      // every argument is a file (none: the drop window waits)
  kHelp,     // "--help" alone
  kVersion,  // "--version" alone
};

// "--help" or "--version" as the only argument asks for that text; any
// other arguments, those beginning with "-" included, are files.
DesktopRequest ReadDesktopArguments(const FileList& arguments);

// The text of --help, ending in a line end.
std::string DesktopUsageText();

}  // namespace brenok

#endif  // BRENOK_APP_DESKTOP_ARGUMENTS_H_
