// The desktop's handler on POSIX: the default application that xdg-mime
// names for the file's type, and a chain of ways to open the file with it
// that does not depend on one tool: xdg-open, whatever the desktop; then
// "gio open"; then, for an entry that runs in a terminal, the system's
// terminal (x-terminal-emulator -e) on the entry's command. Each way is
// judged by its own exit status (a way still running after a moment has
// started the viewer, which it may wait for). Nothing waits for a way: an
// opening returns at once, and the next look at the pending openings
// starts the next way of one whose way failed.
//
// The type of a report file comes from its name (".htm" is text/html,
// ".txt" text/plain): asked by content, a text report full of C code would
// pass for C source. Other files are typed by xdg-mime.
//
// How the look-up's failures map to the codes:
//   empty path, or no file at the path          -> kHandlerFileNotFound (2)
//   the folder of the path does not exist        -> kHandlerPathNotFound (3)
//   no default application for the file's type  -> kHandlerNoAssociation (31)
//   xdg-mime missing or failing, nothing to open
//   with, or every way of opening failed         -> kHandlerLookupFailed (1)

#include <errno.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "platform/ascii_text.h"
#include "platform/desktop_entry_posix.h"
#include "platform/file_system.h"
#include "platform/launcher.h"
#include "platform/spawn_posix.h"

namespace brenok {
namespace {

bool EndsWithNoCase(std::string_view text, std::string_view ending) {
  return text.size() >= ending.size() &&
         EqualsIgnoringAsciiCase(text.substr(text.size() - ending.size()), ending);
}

// The type of the report files, known by their names; "" for others.
std::string TypeByName(const std::string& path) {
  if (EndsWithNoCase(path, ".htm") || EndsWithNoCase(path, ".html")) return "text/html";
  if (EndsWithNoCase(path, ".txt")) return "text/plain";
  return "";
}

// How long a way of opening is given to say that it failed.
constexpr uint32_t kOpenerWaitMs = 2000;

// The most of a desktop entry that is read; a larger file is no entry.
constexpr size_t kMaxDesktopEntryBytes = size_t{1} << 20;

// The ways to open `path` with the desktop entry `entry_id`, in order.
std::vector<std::vector<std::string>> OpeningWays(FileSystem& files, const std::string& entry_id,
                                                  const std::string& path) {
  std::vector<std::vector<std::string>> ways;
  if (!FindProgram("xdg-open").empty()) ways.push_back({"xdg-open", path});
  if (!FindProgram("gio").empty()) ways.push_back({"gio", "open", path});
  if (FindProgram("x-terminal-emulator").empty()) return ways;
  const std::string file = FindDesktopFile(entry_id);
  if (file.empty()) return ways;
  ReadBuffer text;
  if (!files.ReadFile(file, kMaxDesktopEntryBytes, text).ok()) return ways;
  const DesktopEntry entry = ParseDesktopEntry(text.bytes());
  if (!entry.terminal || entry.exec.empty()) return ways;
  std::vector<std::string> terminal = {"x-terminal-emulator", "-e"};
  for (std::string& arg : EntryCommand(entry, path)) terminal.push_back(std::move(arg));
  ways.push_back(std::move(terminal));
  return ways;
}

class DesktopLauncher final : public Launcher {
 public:
  explicit DesktopLauncher(Clock& clock) : clock_(clock) {}
  ~DesktopLauncher() override { Reap(); }

  HandlerLookup FindHandler(const std::string& path) override {
    Reap();
    HandlerLookup lookup;
    if (path.empty()) {
      lookup.code = kHandlerFileNotFound;
      return lookup;
    }
    const size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !files_->IsFolder(path.substr(0, slash))) {
      lookup.code = kHandlerPathNotFound;
      return lookup;
    }
    if (FileInfo info; !files_->Stat(path, FileSystem::Links::kFollow, info).ok()) {
      lookup.code = kHandlerFileNotFound;
      return lookup;
    }
    std::string mime = TypeByName(path);
    if (mime.empty()) {
      RunResult type = RunProgram({"xdg-mime", "query", "filetype", path}, std::nullopt, true);
      mime = TrimWhitespace(std::string_view(type.output).substr(0, type.output.find(';')));
      if (!type.started || type.exit_code != 0 || mime.empty()) {
        lookup.code = kHandlerLookupFailed;
        return lookup;
      }
    }
    RunResult handler = RunProgram({"xdg-mime", "query", "default", mime}, std::nullopt, true);
    if (!handler.started) {
      lookup.code = kHandlerLookupFailed;
      return lookup;
    }
    if (TrimWhitespace(handler.output).empty()) {
      lookup.code = kHandlerNoAssociation;
      return lookup;
    }
    lookup.desktop_entry = std::string(TrimWhitespace(handler.output));
    if (!FindProgram("xdg-open").empty()) {
      lookup.command = {"xdg-open"};
    } else if (!FindProgram("gio").empty()) {
      lookup.command = {"gio", "open"};
    } else if (!FindProgram("x-terminal-emulator").empty()) {
      lookup.command = {"x-terminal-emulator"};
    } else {
      lookup.code = kHandlerLookupFailed;
      return lookup;
    }
    lookup.code = kHandlerFound;
    return lookup;
  }

  int OpenWithHandler(const HandlerLookup& handler, const std::string& path) override {
    Reap();
    if (!HandlerSucceeded(handler.code)) return handler.code;
    Opening opening;
    opening.ways = OpeningWays(*files_, handler.desktop_entry, path);
    if (!StartNextWay(opening)) return kHandlerLookupFailed;
    openings_.push_back(std::move(opening));
    return kHandlerFound;
  }

  bool OpeningsPending() const override { return !openings_.empty(); }

  std::vector<int> TakeFailedOpenings() override {
    std::vector<int> failed;
    std::vector<Opening> pending;
    for (Opening& opening : openings_) {
      Verdict verdict = Look(opening);
      // A way that failed hands the file to the next way.
      if (verdict == Verdict::kFailed && StartNextWay(opening)) verdict = Verdict::kPending;
      if (verdict == Verdict::kPending) pending.push_back(std::move(opening));
      if (verdict == Verdict::kFailed) failed.push_back(kHandlerLookupFailed);
    }
    openings_ = std::move(pending);
    return failed;
  }

  bool Start(const std::vector<std::string>& argv) override {
    Reap();
    SpawnOptions options;
    options.quiet_errors = false;
    options.new_session = true;
    pid_t pid = SpawnProgram(argv, options);
    if (pid < 0) return false;
    children_.push_back(pid);
    return true;
  }

 private:
  // One file being opened: the way running now and those left to try.
  struct Opening {
    std::vector<std::vector<std::string>> ways;  // still to try, in order
    size_t next = 0;                             // the next of `ways`
    pid_t pid = -1;                              // the way running now
    uint32_t started_ms = 0;                     // when it was started
  };
  enum class Verdict { kPending, kOpened, kFailed };

  // Starts the next way of `opening` that can be started; false when none
  // is left. Its complaints go to /dev/null: the next way may well succeed.
  bool StartNextWay(Opening& opening) {
    while (opening.next < opening.ways.size()) {
      SpawnOptions options;
      options.new_session = true;
      const pid_t pid = SpawnProgram(opening.ways[opening.next++], options);
      if (pid < 0) continue;
      opening.pid = pid;
      opening.started_ms = clock_.TickCount();
      return true;
    }
    return false;
  }

  // The running way's own verdict so far: an exit status of 0 opened the
  // file, another failed; still running after kOpenerWaitMs, it has
  // started the viewer (and is left to run).
  Verdict Look(const Opening& opening) {
    int status = 0;
    pid_t ended = ::waitpid(opening.pid, &status, WNOHANG);
    while (ended < 0 && errno == EINTR) ended = ::waitpid(opening.pid, &status, WNOHANG);
    if (ended == opening.pid) {
      return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? Verdict::kOpened : Verdict::kFailed;
    }
    if (ended < 0) return Verdict::kFailed;
    if (clock_.TickCount() - opening.started_ms < kOpenerWaitMs) return Verdict::kPending;
    children_.push_back(opening.pid);
    return Verdict::kOpened;
  }

  // Collects the programs started earlier that have ended; never waits.
  void Reap() {
    std::erase_if(children_, [](pid_t pid) {
      int status = 0;
      return ::waitpid(pid, &status, WNOHANG) != 0;
    });
  }

  Clock& clock_;
  std::vector<Opening> openings_;
  std::vector<pid_t> children_;
  const std::unique_ptr<FileSystem> files_ = MakeSystemFileSystem();
};

}  // namespace

std::unique_ptr<Launcher> MakeDesktopLauncher(Clock& clock) {
  return std::make_unique<DesktopLauncher>(clock);
}

}  // namespace brenok
