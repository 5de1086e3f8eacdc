#ifndef BRENOK_APP_WINDOW_MODEL_H_
#define BRENOK_APP_WINDOW_MODEL_H_

#include <deque>
#include <functional>
#include <string>

#include "analysis/options.h"
#include "app/intake.h"
#include "app/menu_model.h"
#include "app/shell_services.h"
#include "app/window_feedback.h"
#include "app/window_view.h"
#include "platform/settings_store.h"
#include "report/report_page.h"

namespace brenok {

// The messages of a start-up whose window could not be shaped.
inline constexpr char kRegionFailedMessage[] = "リージョンデータの読み込みに失敗しました。";
inline constexpr char kShapeFailedMessage[] = "窓の整形に失敗しました。";

// Set once the program has been asked to end; read by the work still on the
// stack so that it makes nothing more.
class EndRequest {
 public:
  void Set() { requested_ = true; }
  bool requested() const { return requested_; }

 private:
  bool requested_ = false;
};

// A report place that, once the end is requested, creates no more pages and
// opens no more reports: a report still being written when the user ends the
// program is dropped rather than shown after the window has gone.
class EndAwareReportPlace final : public ReportPlace {
 public:
  EndAwareReportPlace(ReportPlace& inner, const EndRequest& end) : inner_(inner), end_(end) {}
  Page CreatePage(std::string_view extension, PageRole role) override;
  std::string FileNameOf(const std::string& path) const override { return inner_.FileNameOf(path); }
  std::string FrameSource(const std::string& path) const override {
    return inner_.FrameSource(path);
  }
  void OpenReport(const std::string& path, bool use_configured_browser) override;
  std::string PageFailure() const override { return inner_.PageFailure(); }
  void ForgetPageFailure() override { inner_.ForgetPageFailure(); }

 private:
  ReportPlace& inner_;
  const EndRequest& end_;
};

// The drop window without its toolkit: start-up, drops, the closing
// steps, and the message box that lowers the window while it is shown. It
// is also the shell that the intake uses, so that every message of a batch
// lowers the window.
class DropWindow final : public ShellServices {
 public:
  struct Services {
    Options& options;
    SettingsStore& settings;
    ShellServices& toolkit;  // the toolkit's boxes, shown as they are
    DropWindowView& view;
    WindowFeedback& feedback;
    FileJob& job;
    PopupMenu& menu;
    EndRequest& end;
    std::function<void()> delete_temp_reports;
    // Ends the event loop; the closing steps have run or are not wanted.
    std::function<void()> end_program;
  };

  explicit DropWindow(Services services);

  enum class StartOutcome {
    kWaiting,  // no files named: the window waits for drops and clicks
    kEnded,    // a command-line run is over, or start-up failed
  };

  // The drop window's start-up after the options are loaded: places the
  // window at the saved position (the top-left corner of the desktop when
  // that lies on no screen), shapes it, shows it on top; then processes the
  // command-line files, if any, and ends without the closing steps. When
  // the window cannot be shaped, the message for the step that failed is
  // shown and the window closes (its closing steps run).
  StartOutcome StartUp(const FileList& command_line_files);

  // Files dropped on the window, in the order of the drop. A drop that
  // arrives while a batch runs waits until that batch is done.
  void OnFilesDropped(FileList files);

  // "終了" or the window being closed: the closing steps (save the settings
  // kept for the exit, hide the window, delete the temporary reports), then
  // the end of the program. During a batch the window hides at once, the
  // rest of the batch is skipped, and the steps run when it has unwound.
  // Runs once.
  void Close();

  bool batch_running() const { return batch_running_; }
  // True when the command-line run refused a file (the clipboard rule
  // included) or could not read one.
  bool command_line_failed() const { return command_line_failed_; }

  // ShellServices
  void ShowMessage(const std::string& text) override;
  std::string InputBox(const std::string& prompt, const std::string& initial) override;
  std::string ChooseFolder(const std::string& title, const std::string& start_folder) override;

 private:
  class SkippingJob;
  void RunBatch(const FileList& files, FileOrigin origin);
  void RunClosingSteps();
  // The view's DPI, 96 when it gives none.
  int WindowDpi() const;

  Services s_;
  std::deque<FileList> waiting_drops_;
  bool batch_running_ = false;
  bool closed_ = false;
  bool command_line_failed_ = false;
};

}  // namespace brenok

#endif  // BRENOK_APP_WINDOW_MODEL_H_
