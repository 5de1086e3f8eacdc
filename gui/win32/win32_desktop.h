#ifndef BRENOK_GUI_WIN32_WIN32_DESKTOP_H_
#define BRENOK_GUI_WIN32_WIN32_DESKTOP_H_

#include <windows.h>

#include <memory>
#include <string>

#include "app/desktop_dialogs.h"
#include "app/desktop_program.h"
#include "gui/win32/drop_window_win32.h"
#include "gui/win32/menu_view_win32.h"

namespace brenok {

// The Win32 event loop: runs the messages waiting in this thread's queue
// (PeekMessageW, DispatchMessageW), and ends the main loop with a quit
// message. A quit message met while running pending ones is put back.
class Win32EventLoop final : public DesktopEventLoop {
 public:
  void RunPendingEvents() override;
  void Quit() override { PostQuitMessage(0); }
  // The main loop: returns when Quit has been called.
  static int Run();
};

// The boxes and dialogs of the Win32 shell. Message boxes disable every
// window of the program while they show; the input box, the folder
// chooser and the dialogs are owned by `owner`, the drop window.
class Win32Dialogs final : public DesktopDialogs {
 public:
  explicit Win32Dialogs(HWND owner) : owner_(owner) {}
  void ShowMessage(const std::string& text) override;
  std::string InputBox(const std::string& prompt, const std::string& initial) override;
  // The browser starts at the desktop, whatever folder it is given.
  std::string ChooseFolder(const std::string& title, const std::string& start_folder) override;
  void ShowPlainMessage(const std::string& text) override;
  void RunExtensionDialog(ExtensionDialog& model) override;
  void RunVersionDialog() override;

 private:
  HWND owner_;
};

// The Win32 views of the desktop program: the drop window, its pop-up menu,
// the boxes and the event loop. Connect forwards what the user does to the
// program; the views decide nothing themselves.
class Win32DesktopViews {
 public:
  explicit Win32DesktopViews(HINSTANCE instance) : window_(instance), dialogs_(window_.hwnd()) {}
  Win32DesktopViews(const Win32DesktopViews&) = delete;
  Win32DesktopViews& operator=(const Win32DesktopViews&) = delete;

  // What the program is built over.
  DesktopShell Shell() { return {window_, window_, loop_, dialogs_}; }
  // Drops, the close request and the menu go to `program` from now on.
  void Connect(DesktopProgram& program);

  Win32DropWindow& window() { return window_; }

 private:
  Win32DropWindow window_;
  Win32Dialogs dialogs_;
  Win32EventLoop loop_;
  std::unique_ptr<Win32MenuView> menu_view_;
};

}  // namespace brenok

#endif  // BRENOK_GUI_WIN32_WIN32_DESKTOP_H_
