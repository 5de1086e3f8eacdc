#ifndef BRENOK_REPORT_TEMP_FILES_H_
#define BRENOK_REPORT_TEMP_FILES_H_

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "analysis/options.h"
#include "platform/clock.h"
#include "platform/feedback.h"
#include "platform/file_system.h"
#include "platform/launcher.h"
#include "report/report_page.h"

namespace brenok {

// The temporary report folder: options.OutputPath as stored when it names a
// folder, otherwise the system's temporary folder (ending in the
// separator). Never changes the working directory.
std::string ResolveTempFolder(const Options& options, FileSystem& files);

// Returns when `milliseconds` have passed on `clock`, letting events run
// meanwhile; 0 returns at once. Correct across the counter's wrap-around.
void PauseWithEvents(uint32_t milliseconds, Clock& clock, Feedback& feedback);

// A new, empty, private report file "~ks" + hexadecimal number + extension
// in the temporary report folder, never replacing a file (a taken name gives
// the next number). Then lets events run and pauses 300 ms. The page's sink
// writes through the handle that created the file; path and sink are empty
// when no file could be created, and then `failure`, when given, is the
// path tried and the system's reason.
ReportPlace::Page CreateTempReportFile(std::string_view extension, const Options& options,
                                       FileSystem& files, Clock& clock, Feedback& feedback,
                                       std::string* failure = nullptr);

// A new, empty folder "~ks" + hexadecimal number in the temporary report
// folder, numbered as the report files are, never an existing one (a taken
// name gives the next number). Its path, or "" with the path tried and the
// system's reason in `failure` when none could be made.
std::string CreateTempReportFolder(const Options& options, FileSystem& files, Clock& clock,
                                   std::string& failure);

// True for the name of a folder CreateTempReportFolder makes.
bool IsTempReportFolderName(std::string_view name);

// The part of `path` after its last `separator`; all of it with none.
std::string FileNameOf(const std::string& path, char separator);

// Deletes every file "~ks*.htm" and "~ks*.txt" of the temporary report
// folder, ignoring failures; other files stay. On Windows the names match
// as Windows matches them, without regard to letter case. With a
// `folder_mark`, also each folder named as CreateTempReportFolder names them
// that holds a file of that name (a report made there), with the files and
// folders below it. Links are never followed and stay, as does anything else
// that is no file or folder (its folder then stays too).
void DeleteTempReports(const Options& options, FileSystem& files,
                       std::string_view folder_mark = {});

// The message shown when no program could be found for a report, by the
// look-up's code.
std::string HandlerFailureMessage(int code);

// Starts the program that shows the finished report `path`: the configured
// browser (options.IEPath) when `use_configured_browser` is true and one is
// set, otherwise the desktop's handler for the file's type. Returns the
// message to show when no handler was found or the handler could not open
// the file (Launcher::OpenWithHandler), with the report's path on a second
// line, or when the configured browser cannot be started, with the
// browser's path on a second line; "" otherwise.
std::string OpenReport(const std::string& path, bool use_configured_browser, const Options& options,
                       Launcher& launcher);

// Report pages as temporary files, opened on the desktop.
class TempReportPlace final : public ReportPlace {
 public:
  using ShowMessageFn = std::function<void(const std::string&)>;
  // Reads `options` at every call. None of the references is owned.
  TempReportPlace(const Options& options, FileSystem& files, Clock& clock, Feedback& feedback,
                  Launcher& launcher, ShowMessageFn show_message);

  Page CreatePage(std::string_view extension, PageRole role) override;
  std::string FileNameOf(const std::string& path) const override;
  // The full path as a "file:" URL (FullPathLink).
  std::string FrameSource(const std::string& path) const override;
  void OpenReport(const std::string& path, bool use_configured_browser) override;
  std::string PageFailure() const override { return failure_; }
  void ForgetPageFailure() override { failure_.clear(); }

 private:
  void NoteFailure(const std::string& text) {
    if (failure_.empty()) failure_ = text;
  }

  const Options& options_;
  FileSystem& files_;
  Clock& clock_;
  Feedback& feedback_;
  Launcher& launcher_;
  ShowMessageFn show_message_;
  std::string failure_;
};

}  // namespace brenok

#endif  // BRENOK_REPORT_TEMP_FILES_H_
