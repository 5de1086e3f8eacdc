// brenok: the drop window of the desktop. Files named on the command line
// are processed at once and the program ends; without any, the window waits
// for drops and for its right-click menu.

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <cstdio>

#include "app/desktop_arguments.h"
#include "app/desktop_program.h"
#include "gui/qt/display_check.h"
#include "gui/qt/picture_image.h"
#include "gui/qt/qt_desktop.h"
#include "gui/qt/qt_shell.h"
#include "gui/qt/qt_translation.h"

int main(int argc, char** argv) {
  using namespace brenok;
  // Every argument is a file, but for a lone --help or --version: none is
  // left for Qt to take as an option.
  const FileList files(argv + 1, argv + argc);
  switch (ReadDesktopArguments(files)) {
    case DesktopRequest::kHelp:
      std::fputs(DesktopUsageText().c_str(), stdout);
      return std::fflush(stdout) == 0 ? 0 : 1;
    case DesktopRequest::kVersion:
      std::puts("brenok " BRENOK_VERSION);
      return std::fflush(stdout) == 0 ? 0 : 1;
    case DesktopRequest::kRun:
      break;
  }
  if (const std::string problem = PrepareDisplay(); !problem.empty()) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    return 1;
  }
  int qt_argc = 1;
  QApplication application(qt_argc, argv);
  QApplication::setWindowIcon(QIcon(QPixmap::fromImage(IconImage())));
  InstallQtJapanese(application);
  // The program ends through its closing steps or at the end of a
  // command-line run, never because a box closed while the window was hidden.
  QApplication::setQuitOnLastWindowClosed(false);

  QtDialogs dialogs;
  QtDesktopViews views(dialogs);
  dialogs.set_owner(&views.widget());
  DesktopProgram program(views.Shell(), DesktopServices::OfSystem());
  views.Connect(program);
  if (program.Start(files) == DropWindow::StartOutcome::kEnded) return program.exit_status();
  QApplication::exec();
  return program.exit_status();
}
