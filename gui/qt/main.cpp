// brenok: the drop window of the desktop. Files named on the command line
// are processed at once and the program ends; without any, the window waits
// for drops and for its right-click menu.

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <cstdio>
#include <memory>

#include "app/report_job.h"
#include "app/settings.h"
#include "gui/qt/desktop_app.h"
#include "gui/qt/display_check.h"
#include "gui/qt/picture_image.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/launcher.h"
#include "report/temp_files.h"

int main(int argc, char** argv) {
  using namespace brenok;
  // Every argument is a file: none is left for Qt to take as an option.
  const FileList files(argv + 1, argv + argc);
  if (const std::string problem = PrepareDisplay(); !problem.empty()) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    return 1;
  }
  int qt_argc = 1;
  QApplication application(qt_argc, argv);
  QApplication::setWindowIcon(QIcon(QPixmap::fromImage(IconImage())));
  // The program ends through its closing steps or at the end of a
  // command-line run, never because a box closed while the window was hidden.
  QApplication::setQuitOnLastWindowClosed(false);

  ProfileSettingsStore settings(SettingsFilePath());
  const std::unique_ptr<FileSystem> file_system = MakeSystemFileSystem();
  const std::unique_ptr<Clock> clock = MakeSystemClock();
  const std::unique_ptr<Launcher> launcher = MakeDesktopLauncher();
  const std::unique_ptr<Clipboard> clipboard = MakeDesktopClipboard();
  std::unique_ptr<CodePage> code_page;
  std::unique_ptr<TempReportPlace> temp_place;
  std::unique_ptr<EndAwareReportPlace> place;

  QtDialogs dialogs;
  std::unique_ptr<DesktopApp> app;
  app = std::make_unique<DesktopApp>(DesktopApp::Outside{
      settings, dialogs,
      [&](Options& options, Feedback& feedback, const EndRequest& end) -> std::unique_ptr<FileJob> {
        // The settings are read again through the code page they name.
        code_page = CodePage::OpenOrDefault(options.CodePage);
        settings.SetCodePage(code_page.get());
        LoadOptions(settings, options);
        temp_place = std::make_unique<TempReportPlace>(
            options, *file_system, *clock, feedback, *launcher,
            [&](const std::string& text) { app->window().ShowMessage(text); });
        place = std::make_unique<EndAwareReportPlace>(*temp_place, end);
        return std::make_unique<ReportJob>(options, *code_page, feedback, *place, *clipboard);
      },
      [&](const Options& options) { DeleteTempReports(options, *file_system); },
      file_system->SystemTempFolder()});
  dialogs.set_owner(&app->widget());
  if (!app->Start(files)) return 0;
  return QApplication::exec();
}
