#ifndef BRENOK_APP_REPORT_SESSION_H_
#define BRENOK_APP_REPORT_SESSION_H_

#include <memory>

#include "analysis/options.h"
#include "app/intake.h"
#include "app/report_job.h"
#include "app/shell_services.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/code_page.h"
#include "platform/feedback.h"
#include "platform/file_system.h"
#include "platform/launcher.h"
#include "platform/settings_store.h"
#include "report/temp_files.h"

namespace brenok {

// The operating-system services that reports need.
struct ReportServices {
  std::unique_ptr<FileSystem> files;
  std::unique_ptr<Clock> clock;
  std::unique_ptr<Launcher> launcher;
  std::unique_ptr<Clipboard> clipboard;
  // The real ones of this system.
  static ReportServices OfSystem();
};

// Everything between the settings file, the user's files and the finished
// reports, for one run: the one Options record, the code page, the
// temporary report files and the per-file job.
class ReportSession {
 public:
  // None of the references is owned; they outlive the session.
  ReportSession(ProfileSettingsStore& store, Feedback& feedback, ShellServices& shell,
                ReportServices services);
  ReportSession(const ReportSession&) = delete;
  ReportSession& operator=(const ReportSession&) = delete;

  // Opens the code page named by "CodePage" (the system's when empty or
  // unknown), reads and writes the settings through it from then on, and
  // fills Options (LoadOptions).
  void LoadSettings();

  // ProcessFileList over `files` with the report job.
  BatchOutcome ProcessFiles(const FileList& files, FileOrigin origin);

  // The temporary report folder now (for the menu's caption).
  std::string TempFolder() { return ResolveTempFolder(options_, *services_.files); }

  // The closing of the drop window: SaveOptionsOnExit (with Left and Top as
  // the caller set them in options()), then DeleteTempReports.
  void CloseNormally();

  Options& options() { return options_; }
  CodePage& code_page() { return *code_page_; }
  SettingsStore& store() { return store_; }

 private:
  ProfileSettingsStore& store_;
  Feedback& feedback_;
  ShellServices& shell_;
  ReportServices services_;
  Options options_;
  std::unique_ptr<CodePage> code_page_;
  TempReportPlace place_;
  std::unique_ptr<ReportJob> job_;  // made again when the code page changes
};

}  // namespace brenok

#endif  // BRENOK_APP_REPORT_SESSION_H_
