#ifndef BRENOK_PLATFORM_LAUNCHER_H_
#define BRENOK_PLATFORM_LAUNCHER_H_

#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"

namespace brenok {

// Result codes of a handler look-up: above 32 is success, the others name
// the failure (the message table of the report opener turns them into
// texts).
inline constexpr int kHandlerFound = 33;
inline constexpr int kHandlerOutOfResources = 0;  // the system ran out of memory
inline constexpr int kHandlerLookupFailed = 1;    // the desktop gave no answer
inline constexpr int kHandlerFileNotFound = 2;    // no file at the path
inline constexpr int kHandlerPathNotFound = 3;    // the path's folder is missing
inline constexpr int kHandlerBadProgram = 11;     // the handler is no valid program
inline constexpr int kHandlerNoAssociation = 31;  // no program for the file's type

// True for a code that says the handler was found (or the file opened).
constexpr bool HandlerSucceeded(long long code) { return code > 32; }

struct HandlerLookup {
  int code = kHandlerLookupFailed;
  // On success: the program and its leading arguments; the file's path is
  // appended to them to open it.
  std::vector<std::string> command;
  // The desktop entry that handles the file's type ("viewer.desktop"),
  // where the desktop names one.
  std::string desktop_entry = {};
};

// Finding the program that shows a file, and starting programs.
class Launcher {
 public:
  virtual ~Launcher() = default;
  // The desktop's handler for the file at `path` (by its type).
  virtual HandlerLookup FindHandler(const std::string& path) = 0;
  // Starts `argv[0]` (searched on PATH when it holds no separator) with the
  // arguments `argv`, as they are: no shell, no splitting. Returns at once,
  // without waiting for the program; false when it could not be started.
  virtual bool Start(const std::vector<std::string>& argv) = 0;
  // Opens `path` with the handler that FindHandler found for it, without
  // waiting for the program that opens it. Returns kHandlerFound once the
  // file has been handed over (or is being handed over: see
  // TakeFailedOpenings), else the failure code. By default it starts the
  // handler's command with the path and does not report a program that
  // cannot be started.
  virtual int OpenWithHandler(const HandlerLookup& handler, const std::string& path) {
    std::vector<std::string> argv = handler.command;
    argv.push_back(path);
    Start(argv);
    return kHandlerFound;
  }
  // True while an opening that OpenWithHandler handed over has not shown
  // yet whether it worked.
  virtual bool OpeningsPending() const { return false; }
  // Looks at the pending openings without waiting, and gives the failure
  // code of each that has failed for good since the last call. By default
  // none is pending.
  virtual std::vector<int> TakeFailedOpenings() { return {}; }
};

// This system's launcher; `clock` (not owned, outliving it) times the
// openings. On Linux the handler is the desktop's default application for
// the file's type (xdg-mime), opened through xdg-open, else gio, else, for
// an entry that runs in a terminal, the system's terminal
// (x-terminal-emulator).
std::unique_ptr<Launcher> MakeDesktopLauncher(Clock& clock);

}  // namespace brenok

#endif  // BRENOK_PLATFORM_LAUNCHER_H_
