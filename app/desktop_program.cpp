#include "app/desktop_program.h"

#include "app/settings.h"
#include "platform/ascii_text.h"
#include "project/project_manifest.h"

namespace brenok {

DesktopServices DesktopServices::OfSystem() {
  DesktopServices services;
  services.settings = std::make_unique<ProfileSettingsStore>(SettingsFilePath());
  services.files = MakeSystemFileSystem();
  services.clock = MakeSystemClock();
  services.launcher = MakeDesktopLauncher(*services.clock);
  services.clipboard = MakeDesktopClipboard();
  return services;
}

// Members are initialised in the order the class declares them: shell_, services_ and options_
// must stay ahead of feedback_ and menu_, which are built from them.
DesktopProgram::DesktopProgram(DesktopShell shell, DesktopServices services)
    : shell_(shell),
      services_(std::move(services)),
      feedback_(shell_.band, shell_.loop, *services_.clock),
      menu_(options_, *services_.settings, shell_.dialogs, *this,
            services_.files->SystemTempFolder()) {}

DesktopProgram::~DesktopProgram() = default;

void DesktopProgram::LoadSettings() {
  // The name of the code page is plain ASCII: read it before any other value.
  ProfileSettingsStore& store = *services_.settings;
  store.SetCodePage(nullptr);
  const std::string name(TrimBlanks(ReadSetting(store, kSectionOption, kKeyCodePage)));
  code_page_ = CodePage::OpenOrDefault(name);
  // Must come before LoadOptions, whose texts may hold characters beyond ASCII. The store gets a
  // bare pointer; code_page_ keeps the ownership.
  store.SetCodePage(code_page_.get());
  LoadOptions(store, options_);
}

DropWindow::StartOutcome DesktopProgram::Start(const FileList& command_line_files) {
  if (window_) return DropWindow::StartOutcome::kEnded;  // the start-up runs once
  LoadSettings();
  temp_place_ = std::make_unique<TempReportPlace>(
      options_, *services_.files, *services_.clock, feedback_, *services_.launcher,
      // Through the window, which leaves the topmost band while a box shows.
      [this](const std::string& text) { window_->ShowMessage(text); });
  place_ = std::make_unique<EndAwareReportPlace>(*temp_place_, end_);
  job_ = std::make_unique<ReportJob>(options_, *services_.files, *code_page_, feedback_, *place_,
                                     *services_.clipboard);
  folder_job_ = std::make_unique<FolderReportJob>(
      *job_, options_, *services_.files, *services_.clock, feedback_, *place_, code_page_->name());
  window_ = std::make_unique<DropWindow>(
      DropWindow::Services{options_, *services_.settings, shell_.dialogs, shell_.window, feedback_,
                           *folder_job_, menu_, end_,
                           // Project reports go too: each folder holds its manifest.
                           [this] { DeleteTempReports(options_, *services_.files, kManifestName); },
                           [this] { shell_.loop.Quit(); }});
  const DropWindow::StartOutcome outcome = window_->StartUp(command_line_files);
  // A command-line run ends once its reports' openings have shown whether
  // they worked, so that a way that failed is followed by the next one and
  // a failure is told; the window answers meanwhile.
  if (!command_line_files.empty()) {
    while (services_.launcher->OpeningsPending() && !end_.requested()) {
      feedback_.RunEventsNow();
      services_.clock->SleepFor(kOpeningLookMs);
      CheckOpenings();
    }
  }
  return outcome;
}

void DesktopProgram::CheckOpenings() {
  if (!window_ || checking_openings_) return;
  // A box shown here runs events, which may look again: that look waits.
  checking_openings_ = true;
  for (int code : services_.launcher->TakeFailedOpenings()) {
    if (!end_.requested()) window_->ShowMessage(HandlerFailureMessage(code));
  }
  checking_openings_ = false;
}

void DesktopProgram::OnFilesDropped(FileList files) {
  if (window_) window_->OnFilesDropped(std::move(files));
}

void DesktopProgram::OnCloseRequested() {
  if (window_) window_->Close();
}

// Each opening copies the lists of Options anew, so the edits of a cancelled dialog are gone. The
// dialog may live on the stack because RunExtensionDialog returns only once it has closed.
void DesktopProgram::OpenExtensionDialog() {
  ExtensionDialog dialog(options_, *services_.settings);
  shell_.dialogs.RunExtensionDialog(dialog);
}

void DesktopProgram::OpenVersionDialog() { shell_.dialogs.RunVersionDialog(); }

void DesktopProgram::EndProgram() { OnCloseRequested(); }

}  // namespace brenok
