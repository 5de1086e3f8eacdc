/*
 * Carries the desktop program's requests to Win32 and the user's actions on the drop window back
 * to the program. Connect stores callbacks that hold a reference to the program and a pointer to
 * the views, so both must stay alive while the window can still call them.
 */
#include "gui/win32/win32_desktop.h"

#include "gui/win32/boxes_win32.h"
#include "gui/win32/extension_dialog_win32.h"
#include "gui/win32/version_dialog_win32.h"

namespace brenok {

void Win32EventLoop::RunPendingEvents() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // PeekMessageW has already removed the quit message; unless it is posted again, Run would
      // never see it.
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

int Win32EventLoop::Run() {
  MSG message;
  // GetMessageW gives 0 for WM_QUIT and -1 for an error; both end the loop.
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}

void Win32Dialogs::ShowMessage(const std::string& text) { ShowMessageBox(nullptr, text); }

std::string Win32Dialogs::InputBox(const std::string& prompt, const std::string& initial) {
  return RunInputBox(owner_, prompt, initial);
}

std::string Win32Dialogs::ChooseFolder(const std::string& title, const std::string&) {
  return ChooseFolderWithBrowser(owner_, title);
}

void Win32Dialogs::ShowPlainMessage(const std::string& text) {
  // The active window of this thread, or null when it has none.
  ShowMessageBox(GetActiveWindow(), text);
}

void Win32Dialogs::RunExtensionDialog(ExtensionDialog& model) {
  RunExtensionDialogView(owner_, model);
}

void Win32Dialogs::RunVersionDialog() { RunVersionDialogView(owner_); }

void Win32DesktopViews::Connect(DesktopProgram& program) {
  menu_view_ = std::make_unique<Win32MenuView>(program.menu());
  window_.on_files_dropped = [&program](std::vector<std::string> paths) {
    program.OnFilesDropped(std::move(paths));
  };
  window_.on_close_requested = [&program] { program.OnCloseRequested(); };
  window_.on_menu_requested = [this](POINT at) { menu_view_->PopupAt(window_.hwnd(), at); };
}

}  // namespace brenok
