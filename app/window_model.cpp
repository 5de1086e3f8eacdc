#include "app/window_model.h"

#include <cmath>

#include "app/dialogs_layout.h"
#include "app/picture.h"
#include "app/settings.h"
#include "app/window_shape.h"

namespace brenok {

ReportPlace::Page EndAwareReportPlace::CreatePage(std::string_view extension, PageRole role) {
  if (end_.requested()) return {};
  return inner_.CreatePage(extension, role);
}

void EndAwareReportPlace::OpenReport(const std::string& path, bool use_configured_browser) {
  if (!end_.requested()) inner_.OpenReport(path, use_configured_browser);
}

// The job of a batch: once the end is requested, the remaining files are
// passed over (as if done, so that no message is made for them).
class DropWindow::SkippingJob final : public FileJob {
 public:
  SkippingJob(FileJob& inner, const EndRequest& end) : inner_(inner), end_(end) {}
  JobOutcome Run(const std::string& path, bool plain) override {
    return end_.requested() ? JobOutcome::Reported() : inner_.Run(path, plain);
  }
  bool IsFolder(const std::string& path) override { return inner_.IsFolder(path); }
  JobOutcome RunFolder(const std::string& folder) override {
    return end_.requested() ? JobOutcome::Reported() : inner_.RunFolder(folder);
  }

 private:
  FileJob& inner_;
  const EndRequest& end_;
};

DropWindow::DropWindow(Services services) : s_(std::move(services)) {}

DropWindow::StartOutcome DropWindow::StartUp(const FileList& command_line_files) {
  // Twips are an inch's 1440th: the position is placed at the window's DPI.
  const int dpi = WindowDpi();
  PixelPoint place{TwipsToPixelsAt(s_.options.Left, dpi), TwipsToPixelsAt(s_.options.Top, dpi)};
  // A window that no screen shows can never be right-clicked and so never
  // be ended: it is brought to the top-left corner. Its centre is a solid
  // pixel of the figure.
  const PixelPoint centre{place.x + kPictureSize / 2, place.y + kPictureSize / 2};
  if (!s_.view.IsOnScreen(centre)) place = {0, 0};
  s_.view.MoveTo(place);
  s_.view.Show();
  const ShapeOutcome shaped = s_.view.ApplyShape(ShapeRectangles());
  if (shaped != ShapeOutcome::kShaped) {
    ShowMessage(shaped == ShapeOutcome::kRegionFailed ? kRegionFailedMessage : kShapeFailedMessage);
    Close();
    return StartOutcome::kEnded;
  }
  s_.view.RaiseTopmost();
  if (command_line_files.empty()) return StartOutcome::kWaiting;

  s_.feedback.RunEventsNow();  // paint the window before the work starts
  s_.view.Show();
  RunBatch(command_line_files, FileOrigin::kCommandLine);
  // A command-line run ends here, without the closing steps, unless the
  // user ended it from the menu (then they have run).
  if (s_.end.requested()) RunClosingSteps();
  return StartOutcome::kEnded;
}

void DropWindow::OnFilesDropped(FileList files) {
  if (files.empty() || closed_ || s_.end.requested()) return;
  if (batch_running_) {
    waiting_drops_.push_back(std::move(files));
    return;
  }
  s_.feedback.RunEventsNow();
  RunBatch(files, FileOrigin::kDrop);
  while (!waiting_drops_.empty() && !s_.end.requested()) {
    FileList next = std::move(waiting_drops_.front());
    waiting_drops_.pop_front();
    RunBatch(next, FileOrigin::kDrop);
  }
  waiting_drops_.clear();
  if (s_.end.requested()) RunClosingSteps();
}

void DropWindow::RunBatch(const FileList& files, FileOrigin origin) {
  batch_running_ = true;
  s_.menu.SetBatchRunning(true);
  SkippingJob job(s_.job, s_.end);
  const BatchResult result =
      RunFileBatch(files, origin, s_.options, job, s_.feedback, ClipboardFiles::kOne);
  ShowBatchMessages(result, *this);
  if (origin == FileOrigin::kCommandLine) {
    command_line_failed_ = result.outcome == BatchOutcome::kClipboardRefused ||
                           !result.refused.empty() || !result.unreadable.empty() ||
                           !result.unwritten.empty();
  }
  s_.menu.SetBatchRunning(false);
  batch_running_ = false;
}

void DropWindow::Close() {
  if (closed_ || s_.end.requested()) return;
  s_.end.Set();
  if (batch_running_) {
    // The work on the stack finishes without events, pages or messages;
    // the batch's caller runs the closing steps when it has unwound.
    s_.feedback.StopEvents();
    s_.view.Hide();
    return;
  }
  RunClosingSteps();
}

void DropWindow::RunClosingSteps() {
  if (closed_) return;
  closed_ = true;
  const PixelPoint at = s_.view.Position();
  const int dpi = WindowDpi();
  s_.options.Left = static_cast<float>(PixelsToTwipsAt(at.x, dpi));
  s_.options.Top = static_cast<float>(PixelsToTwipsAt(at.y, dpi));
  SaveOptionsOnExit(s_.settings, s_.options);
  s_.view.Hide();
  if (s_.delete_temp_reports) s_.delete_temp_reports();
  if (s_.end_program) s_.end_program();
}

int DropWindow::WindowDpi() const {
  const int dpi = s_.view.Dpi();
  return dpi > 0 ? dpi : kTwipsPerInch / kTwipsPerPixel;
}

void DropWindow::ShowMessage(const std::string& text) {
  if (s_.end.requested() && batch_running_) return;  // the user has left
  s_.view.LowerToBottom();
  s_.toolkit.ShowMessage(text);
  s_.view.RaiseTopmost();
}

std::string DropWindow::InputBox(const std::string& prompt, const std::string& initial) {
  return s_.toolkit.InputBox(prompt, initial);
}

std::string DropWindow::ChooseFolder(const std::string& title, const std::string& start_folder) {
  return s_.toolkit.ChooseFolder(title, start_folder);
}

}  // namespace brenok
