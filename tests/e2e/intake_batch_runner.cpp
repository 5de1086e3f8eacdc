// A command-line batch without a window: the desktop program's composition
// with the real platform services and views that show nothing. It processes
// the files named as arguments and ends at once, as the desktop program does
// when it is given files. Messages go to standard output, one "MESSAGE:"
// line each. With --close as the only argument it starts as an empty run
// and then closes the window normally (saving the exit keys and deleting the
// temporary report files).

#include <cstdio>
#include <string>

#include "app/desktop_program.h"
#include "support/desktop_fakes.h"

int main(int argc, char** argv) {
  brenok::testing::UnseenDesktop desktop;
  desktop.on_message = [](const std::string& text) {
    std::printf("MESSAGE:%s\n", text.c_str());
    std::fflush(stdout);
  };
  brenok::DesktopProgram program(desktop.Shell(), brenok::DesktopServices::OfSystem());
  if (argc == 2 && std::string(argv[1]) == "--close") {
    program.Start({});
    program.OnCloseRequested();
    return 0;
  }
  program.Start(brenok::FileList(argv + 1, argv + argc));
  return 0;
}
