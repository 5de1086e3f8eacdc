// The desktop's handler on POSIX: the default application that xdg-mime
// names for the file's type, opened through xdg-open or gio.
//
// The type of a report file comes from its name (".htm" is text/html,
// ".txt" text/plain): asked by content, a text report full of C code would
// pass for C source. Other files are typed by xdg-mime. Under a named
// desktop (XDG_CURRENT_DESKTOP) xdg-open hands the file to the desktop's own
// opener; without one xdg-open would type the file by its content again, so
// gio opens it, by name like the look-up.
//
// How the look-up's failures map to the codes:
//   empty path, or no file at the path          -> kHandlerFileNotFound (2)
//   the folder of the path does not exist        -> kHandlerPathNotFound (3)
//   no default application for the file's type  -> kHandlerNoAssociation (31)
//   xdg-mime missing or failing, no xdg-open/gio -> kHandlerLookupFailed (1)

#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "platform/ascii_text.h"
#include "platform/file_status_posix.h"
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

bool HasEnv(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0';
}

class DesktopLauncher final : public Launcher {
 public:
  ~DesktopLauncher() override { Reap(); }

  HandlerLookup FindHandler(const std::string& path) override {
    Reap();
    HandlerLookup lookup;
    if (path.empty()) {
      lookup.code = kHandlerFileNotFound;
      return lookup;
    }
    const size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !IsDirectory(path.substr(0, slash))) {
      lookup.code = kHandlerPathNotFound;
      return lookup;
    }
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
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
    const bool has_xdg_open = !FindProgram("xdg-open").empty();
    const bool has_gio = !FindProgram("gio").empty();
    if (has_xdg_open && (HasEnv("XDG_CURRENT_DESKTOP") || !has_gio)) {
      lookup.command = {"xdg-open"};
    } else if (has_gio) {
      lookup.command = {"gio", "open"};
    } else {
      lookup.code = kHandlerLookupFailed;
      return lookup;
    }
    lookup.code = kHandlerFound;
    return lookup;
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
  // Collects the programs started earlier that have ended; never waits.
  void Reap() {
    std::erase_if(children_, [](pid_t pid) {
      int status = 0;
      return ::waitpid(pid, &status, WNOHANG) != 0;
    });
  }

  std::vector<pid_t> children_;
};

}  // namespace

std::unique_ptr<Launcher> MakeDesktopLauncher() { return std::make_unique<DesktopLauncher>(); }

}  // namespace brenok
