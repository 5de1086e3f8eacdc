#ifndef BRENOK_APP_DESKTOP_PROGRAM_H_
#define BRENOK_APP_DESKTOP_PROGRAM_H_

#include <memory>
#include <string>

#include "analysis/options.h"
#include "app/desktop_dialogs.h"
#include "app/folder_report.h"
#include "app/intake.h"
#include "app/menu_model.h"
#include "app/report_job.h"
#include "app/window_feedback.h"
#include "app/window_model.h"
#include "app/window_view.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/code_page.h"
#include "platform/file_system.h"
#include "platform/launcher.h"
#include "platform/settings_store.h"
#include "report/temp_files.h"

namespace brenok {

// How often a shell looks at the openings of reports still pending
// (DesktopProgram::CheckOpenings), in milliseconds.
inline constexpr uint32_t kOpeningLookMs = 50;

// The event loop of a desktop shell: it runs pending events (during a batch)
// and ends when the program is over.
class DesktopEventLoop : public EventPump {
 public:
  // Makes the shell's event loop return; called once, after the closing
  // steps have run.
  virtual void Quit() = 0;
};

// What a desktop shell builds with its toolkit and hands to the program.
// None of it is owned; all of it outlives the program.
struct DesktopShell {
  DropWindowView& window;
  BandCanvas& band;  // the drop window's picture, where the progress is drawn
  DesktopEventLoop& loop;
  DesktopDialogs& dialogs;
};

// The operating-system services of the desktop program.
struct DesktopServices {
  std::unique_ptr<ProfileSettingsStore> settings;
  std::unique_ptr<FileSystem> files;
  std::unique_ptr<Clock> clock;
  std::unique_ptr<Launcher> launcher;
  std::unique_ptr<Clipboard> clipboard;
  // This system's services, the settings in SettingsFilePath().
  static DesktopServices OfSystem();
};

// The desktop program without its toolkit: the one Options record, the code
// page, the temporary reports, the per-file job, the drop window's model,
// the pop-up menu and the end request. A shell's main builds its views,
// hands them over with the services, forwards what the user does, and runs
// its event loop while Start says so.
class DesktopProgram final : private MenuActions {
 public:
  DesktopProgram(DesktopShell shell, DesktopServices services);
  ~DesktopProgram() override;
  DesktopProgram(const DesktopProgram&) = delete;
  DesktopProgram& operator=(const DesktopProgram&) = delete;

  // The drop window's start-up, once: opens the code page that "CodePage"
  // names (the system's when empty or unknown), reads and writes the
  // settings through it from then on, loads Options, then places, shapes
  // and shows the window. Files named on the command line are processed and
  // the program is over (kEnded) without the closing steps; without files
  // the window waits (kWaiting) and the shell runs its event loop.
  DropWindow::StartOutcome Start(const FileList& command_line_files);

  // Files dropped on the window, in the order of the drop.
  void OnFilesDropped(FileList files);
  // The window is asked to close (the window manager, the system): the
  // closing steps run, then the event loop is ended.
  void OnCloseRequested();

  // Tells the user of each report whose opening has failed since the last
  // call (the way of opening that failed only shows after a moment, and
  // nothing waits for it). A shell calls it about every kOpeningLookMs
  // while its event loop runs.
  void CheckOpenings();

  // The pop-up menu: a shell builds its menu from menu().Items() each time
  // it opens and passes the chosen item's command to menu().Choose().
  PopupMenu& menu() { return menu_; }
  Options& options() { return options_; }
  CodePage& code_page() { return *code_page_; }
  bool end_requested() const { return end_.requested(); }
  // The program's exit status once it is over: 1 when the command-line run
  // refused a file or could not read one, else 0.
  int exit_status() const { return window_ && window_->command_line_failed() ? 1 : 0; }

 private:
  // MenuActions
  void OpenExtensionDialog() override;
  void OpenVersionDialog() override;
  void EndProgram() override;

  void LoadSettings();

  DesktopShell shell_;
  DesktopServices services_;
  Options options_;
  std::unique_ptr<CodePage> code_page_;
  WindowFeedback feedback_;
  EndRequest end_;
  std::unique_ptr<TempReportPlace> temp_place_;
  std::unique_ptr<EndAwareReportPlace> place_;
  std::unique_ptr<ReportJob> job_;
  std::unique_ptr<FolderReportJob> folder_job_;  // files to job_, folders as projects
  PopupMenu menu_;
  std::unique_ptr<DropWindow> window_;  // made by Start
  bool checking_openings_ = false;
};

}  // namespace brenok

#endif  // BRENOK_APP_DESKTOP_PROGRAM_H_
