/*
 * Ties the settings store, the options, the code page and the report job together for one run.
 * LoadSettings replaces the code page and rebuilds the job around it, and ProcessFiles hands that
 * job to the batch. The job and the report place refer to the same options_, so a changed option
 * needs no rebuilding.
 */
#include "app/report_session.h"

#include "app/settings.h"
#include "platform/ascii_text.h"

namespace brenok {

ReportServices ReportServices::OfSystem() {
  ReportServices services;
  services.files = MakeSystemFileSystem();
  services.clock = MakeSystemClock();
  services.launcher = MakeDesktopLauncher();
  services.clipboard = MakeDesktopClipboard();
  return services;
}

// Members are built in their declared order, so place_ and job_ can bind to options_, services_
// and code_page_. All four service pointers must be set, as they are dereferenced here.
ReportSession::ReportSession(ProfileSettingsStore& store, Feedback& feedback, ShellServices& shell,
                             ReportServices services)
    : store_(store),
      feedback_(feedback),
      shell_(shell),
      services_(std::move(services)),
      code_page_(CodePage::OpenOrDefault("")),
      place_(options_, *services_.files, *services_.clock, feedback_, *services_.launcher,
             [this](const std::string& message) { shell_.ShowMessage(message); }),
      job_(std::make_unique<ReportJob>(options_, *code_page_, feedback_, place_,
                                       *services_.clipboard)) {}

void ReportSession::LoadSettings() {
  // The name of the code page is plain ASCII: read it before any other value.
  store_.SetCodePage(nullptr);
  const std::string name(TrimBlanks(ReadSetting(store_, kSectionOption, kKeyCodePage)));
  std::unique_ptr<CodePage> code_page = CodePage::OpenOrDefault(name);
  // The job holds a reference to the old code page, so it goes before that page is destroyed.
  job_.reset();
  code_page_ = std::move(code_page);
  store_.SetCodePage(code_page_.get());
  job_ =
      std::make_unique<ReportJob>(options_, *code_page_, feedback_, place_, *services_.clipboard);
  // Comes after SetCodePage so that the texts are read through the new code page.
  LoadOptions(store_, options_);
}

BatchOutcome ReportSession::ProcessFiles(const FileList& files, FileOrigin origin) {
  return ProcessFileList(files, origin, options_, *job_, feedback_, shell_);
}

void ReportSession::CloseNormally() {
  SaveOptionsOnExit(store_, options_);
  DeleteTempReports(options_, *services_.files);
}

}  // namespace brenok
