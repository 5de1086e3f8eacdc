// brenok.exe: the drop window on Windows. Files named on the command line
// are processed at once and the program ends; without any, the window waits
// for drops and for its right-click menu.

#include <windows.h>
// After windows.h, which it needs.
#include <objbase.h>

#include "app/command_line_text.h"
#include "app/desktop_program.h"
#include "app/intake.h"
#include "gui/win32/win32_desktop.h"
#include "platform/wide_string_win32.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  using namespace brenok;
  // The folder browser needs COM on this thread.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  const std::string command_line = Utf8FromWide(GetCommandLineW());
  const FileList files = CommandLineFiles(CommandLineAfterProgram(command_line));
  int status = 0;
  {
    Win32DesktopViews views(instance);
    DesktopProgram program(views.Shell(), DesktopServices::OfSystem());
    views.Connect(program);
    if (program.Start(files) == DropWindow::StartOutcome::kWaiting) Win32EventLoop::Run();
    status = program.exit_status();
  }
  CoUninitialize();
  return status;
}
