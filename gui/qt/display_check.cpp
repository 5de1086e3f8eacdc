/*
 * Settles the Qt platform from the environment and, for xcb, proves the display reachable by
 * opening and closing a trial connection.
 */
#include "gui/qt/display_check.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <string>

namespace brenok {

namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

}  // namespace

std::string PrepareDisplay() {
  std::string platform = Environment("QT_QPA_PLATFORM");
  const std::string display = Environment("DISPLAY");
  if (platform.empty()) {
    if (display.empty()) {
      return "brenok: no X display to show the window on (DISPLAY is not set).\n"
             "Start it on a desktop, or make reports on the command line with brenok-report.";
    }
    platform = "xcb";
    // Qt reads this variable when the application object is built; the 1 also overwrites a value
    // that is set but empty.
    setenv("QT_QPA_PLATFORM", "xcb", 1);
  }
  if (platform.rfind("xcb", 0) != 0) return "";  // offscreen, vnc ...: Qt's own concern
  int screen = 0;
  xcb_connection_t* connection = xcb_connect(nullptr, &screen);
  const bool failed = xcb_connection_has_error(connection) != 0;
  // xcb_connect returns an object even on failure, and it has to be released either way.
  xcb_disconnect(connection);
  if (failed) return "brenok: cannot open the X display \"" + display + "\".";
  return "";
}

}  // namespace brenok
