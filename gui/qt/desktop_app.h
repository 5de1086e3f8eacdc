#ifndef BRENOK_GUI_QT_DESKTOP_APP_H_
#define BRENOK_GUI_QT_DESKTOP_APP_H_

#include <functional>
#include <memory>
#include <string>

#include "analysis/options.h"
#include "app/intake.h"
#include "app/menu_model.h"
#include "app/window_feedback.h"
#include "app/window_model.h"
#include "gui/qt/drop_window_widget.h"
#include "gui/qt/menu_view.h"
#include "gui/qt/qt_shell.h"
#include "platform/clock.h"
#include "platform/settings_store.h"

namespace brenok {

// Runs pending Qt events.
class QtEventPump final : public EventPump {
 public:
  void RunPendingEvents() override;
};

// The desktop program put together: the options, the drop window and its
// model, the menu and the dialogs. What reaches outside (the settings file,
// the per-file work, the temporary reports, the boxes) is passed in, so that
// tests run the same program against fakes.
class DesktopApp final : public MenuActions {
 public:
  struct Outside {
    SettingsStore& settings;
    DesktopDialogs& dialogs;
    // Makes the per-file job once the options are loaded; it reports on the
    // feedback given and makes nothing once the end is requested.
    std::function<std::unique_ptr<FileJob>(Options&, Feedback&, const EndRequest&)> make_job;
    std::function<void(const Options&)> delete_temp_reports;
    // The folder shown while no temporary folder is chosen.
    std::string system_temp_folder;
  };

  explicit DesktopApp(Outside outside);
  ~DesktopApp() override;

  // Loads the options and runs the start-up. Returns true when the window
  // waits for the user (the caller then runs the event loop), false when the
  // program is over (a command-line run, or a failed start-up).
  bool Start(const FileList& command_line_files);

  // MenuActions
  void OpenExtensionDialog() override;
  void OpenVersionDialog() override;
  void EndProgram() override;

  DropWindowWidget& widget() { return widget_; }
  MenuView& menu_view() { return menu_view_; }
  PopupMenu& menu() { return menu_; }
  DropWindow& window() { return *window_; }
  Options& options() { return options_; }

 private:
  Outside outside_;
  Options options_;
  DropWindowWidget widget_;
  QtEventPump pump_;
  std::unique_ptr<Clock> clock_ = MakeSystemClock();
  WindowFeedback feedback_{widget_, pump_, *clock_};
  EndRequest end_;
  std::unique_ptr<FileJob> job_;
  PopupMenu menu_;
  MenuView menu_view_{menu_};
  std::unique_ptr<DropWindow> window_;
};

}  // namespace brenok

#endif  // BRENOK_GUI_QT_DESKTOP_APP_H_
