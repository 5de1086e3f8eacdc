// The clipboard on Linux desktops. Text that a process itself puts on the
// X11 clipboard is gone when the process ends unless a clipboard manager
// takes it over, and a command-line run ends at once; so the text is handed
// to a clipboard program that stays behind to serve it: wl-copy on Wayland,
// xclip or xsel on X11. Their standard output goes to /dev/null, so that
// nothing waits for the copy they leave in the background.

#include <cstdio>
#include <cstdlib>

#include "platform/clipboard.h"
#include "platform/spawn_posix.h"

namespace brenok {
namespace {

bool HasEnv(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0';
}

class DesktopClipboard final : public Clipboard {
 public:
  bool SetText(const std::string& utf8) override {
    std::vector<std::vector<std::string>> tools;
    if (HasEnv("WAYLAND_DISPLAY"))
      tools.push_back({"wl-copy", "--type", "text/plain;charset=utf-8"});
    if (HasEnv("DISPLAY")) {
      tools.push_back({"xclip", "-selection", "clipboard", "-in"});
      tools.push_back({"xsel", "--clipboard", "--input"});
    }
    for (const auto& argv : tools) {
      if (FindProgram(argv[0]).empty()) continue;
      RunResult run = RunProgram(argv, utf8, false);
      if (run.started && run.exit_code == 0) return true;
    }
    if (tools.empty()) {
      std::fputs(
          "brenok: no clipboard can be reached: neither DISPLAY nor WAYLAND_DISPLAY is set\n",
          stderr);
    } else {
      std::fputs(
          "brenok: no clipboard can be reached (needs wl-copy on Wayland, or xclip or xsel "
          "on X11, and a running display)\n",
          stderr);
    }
    return false;
  }
};

}  // namespace

std::unique_ptr<Clipboard> MakeDesktopClipboard() { return std::make_unique<DesktopClipboard>(); }

}  // namespace brenok
