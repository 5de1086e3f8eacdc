/*
 * Joins the widget, the menu and the window model into one program. The constructor wires the
 * widget's events to them, and Start loads the options, makes the job and then the window, in that
 * order, because each step uses the one before.
 */
#include "gui/qt/desktop_app.h"

#include <QCoreApplication>

#include "app/dialogs_extension.h"
#include "app/settings.h"

namespace brenok {

namespace {

// The job of the window until the options are loaded: nothing runs before.
class NoJob final : public FileJob {
 public:
  bool Run(const std::string&, int) override { return true; }
};

}  // namespace

void QtEventPump::RunPendingEvents() { QCoreApplication::processEvents(); }

DesktopApp::DesktopApp(Outside outside)
    : outside_(std::move(outside)),
      job_(std::make_unique<NoJob>()),
      menu_(options_, outside_.settings, outside_.dialogs, *this, outside_.system_temp_folder) {
  // These handlers use window_, which is null until Start has made it, so no drop or close may
  // arrive earlier.
  widget_.on_files_dropped = [this](std::vector<std::string> paths) {
    window_->OnFilesDropped(std::move(paths));
  };
  widget_.on_menu_requested = [this](QPoint global) { menu_view_.PopupAt(global); };
  widget_.on_close_requested = [this] { window_->Close(); };
}

DesktopApp::~DesktopApp() = default;

bool DesktopApp::Start(const FileList& command_line_files) {
  LoadOptions(outside_.settings, options_);
  // Without a factory the NoJob stays, which reports success and does nothing. The job is replaced
  // before the window is given *job_.
  if (outside_.make_job) job_ = outside_.make_job(options_, feedback_, end_);
  window_ = std::make_unique<DropWindow>(DropWindow::Services{
      options_, outside_.settings, outside_.dialogs, widget_, feedback_, *job_, menu_, end_,
      [this] {
        if (outside_.delete_temp_reports) outside_.delete_temp_reports(options_);
      },
      // exit(), not quit(): quit() would close the window a second time.
      [] { QCoreApplication::exit(0); }});
  return window_->FormMain(command_line_files) == DropWindow::StartOutcome::kWaiting;
}

void DesktopApp::OpenExtensionDialog() {
  ExtensionDialog dialog(options_, outside_.settings);
  outside_.dialogs.RunExtensionDialog(dialog);
}

void DesktopApp::OpenVersionDialog() { outside_.dialogs.RunVersionDialog(); }

void DesktopApp::EndProgram() {
  // Before Start there is no window to close, and the call does nothing.
  if (window_) window_->Close();
}

}  // namespace brenok
