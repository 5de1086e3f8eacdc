// brenok.exe: the drop window on Windows. Files named on the command line
// are processed at once and the program ends; without any, the window waits
// for drops and for its right-click menu.

#include <objbase.h>
#include <windows.h>

#include <memory>

#include "app/command_line_text.h"
#include "app/dialogs_extension.h"
#include "app/intake.h"
#include "app/menu_model.h"
#include "app/report_job.h"
#include "app/settings.h"
#include "app/window_feedback.h"
#include "app/window_model.h"
#include "gui/win32/boxes_win32.h"
#include "gui/win32/drop_window_win32.h"
#include "gui/win32/event_pump_win32.h"
#include "gui/win32/extension_dialog_win32.h"
#include "gui/win32/menu_view_win32.h"
#include "gui/win32/version_dialog_win32.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/code_page.h"
#include "platform/file_system.h"
#include "platform/launcher.h"
#include "platform/settings_store.h"
#include "platform/wide_string_win32.h"
#include "report/temp_files.h"

namespace brenok {
namespace {

class Win32Boxes final : public ShellServices {
 public:
  explicit Win32Boxes(HWND owner) : owner_(owner) {}
  void ShowMessage(const std::string& text) override { ShowMessageBox(nullptr, text); }
  std::string InputBox(const std::string& prompt, const std::string& initial) override {
    return RunInputBox(owner_, prompt, initial);
  }
  std::string ChooseFolder(const std::string& title) override {
    return ChooseFolderWithBrowser(owner_, title);
  }

 private:
  HWND owner_;
};

class Actions final : public MenuActions {
 public:
  Actions(Options& options, SettingsStore& settings, HWND owner)
      : options_(options), settings_(settings), owner_(owner) {}
  void OpenExtensionDialog() override {
    ExtensionDialog dialog(options_, settings_);
    RunExtensionDialogView(owner_, dialog);
  }
  void OpenVersionDialog() override { RunVersionDialogView(owner_); }
  void EndProgram() override {
    if (window) window->Close();
  }
  DropWindow* window = nullptr;

 private:
  Options& options_;
  SettingsStore& settings_;
  HWND owner_;
};

int Run(HINSTANCE instance) {
  const std::string command_line = Utf8FromWide(GetCommandLineW());
  const FileList files = CommandLineFiles(CommandLineAfterProgram(command_line));

  ProfileSettingsStore settings(SettingsFilePath());
  const std::unique_ptr<FileSystem> file_system = MakeSystemFileSystem();
  const std::unique_ptr<Clock> clock = MakeSystemClock();
  const std::unique_ptr<Launcher> launcher = MakeDesktopLauncher();
  const std::unique_ptr<Clipboard> clipboard = MakeDesktopClipboard();

  Options options;
  std::unique_ptr<CodePage> code_page = CodePage::OpenOrDefault("");
  settings.SetCodePage(code_page.get());
  LoadOptions(settings, options);
  if (!options.CodePage.empty()) {
    code_page = CodePage::OpenOrDefault(options.CodePage);
    settings.SetCodePage(code_page.get());
    LoadOptions(settings, options);
  }

  Win32DropWindow view(instance);
  Win32EventPump pump;
  WindowFeedback feedback(view, pump, *clock);
  EndRequest end;
  Win32Boxes boxes(view.hwnd());
  Actions actions(options, settings, view.hwnd());
  PopupMenu menu(options, settings, boxes, actions, file_system->SystemTempFolder());
  Win32MenuView menu_view(menu);
  DropWindow* window_ptr = nullptr;
  TempReportPlace temp_place(options, *file_system, *clock, feedback, *launcher,
                             [&](const std::string& text) { window_ptr->ShowMessage(text); });
  EndAwareReportPlace place(temp_place, end);
  ReportJob job(options, *code_page, feedback, place, *clipboard);
  DropWindow window(DropWindow::Services{options, settings, boxes, view, feedback, job, menu, end,
                                         [&] { DeleteTempReports(options, *file_system); },
                                         [] { PostQuitMessage(0); }});
  window_ptr = &window;
  actions.window = &window;
  view.on_files_dropped = [&](std::vector<std::string> paths) {
    window.OnFilesDropped(std::move(paths));
  };
  view.on_menu_requested = [&](POINT at) { menu_view.PopupAt(view.hwnd(), at); };
  view.on_close_requested = [&] { window.Close(); };
  if (window.FormMain(files) != DropWindow::StartOutcome::kWaiting) return 0;
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}

}  // namespace
}  // namespace brenok

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  // The folder browser needs COM on this thread.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  const int status = brenok::Run(instance);
  CoUninitialize();
  return status;
}
