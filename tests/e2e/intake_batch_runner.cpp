// A command-line batch without a window: loads the settings, processes the
// files named as arguments with the real platform services, and ends at
// once, as the desktop program does when it is given files. Messages go to
// standard output, one "MESSAGE:" line each. With --close as the only
// argument it does the normal closing instead (saving the exit keys and
// deleting the temporary report files).

#include <cstdio>
#include <string>

#include "app/report_session.h"

namespace {

class PrintingShell final : public brenok::ShellServices {
 public:
  void ShowMessage(const std::string& text) override {
    std::printf("MESSAGE:%s\n", text.c_str());
    std::fflush(stdout);
  }
  std::string InputBox(const std::string&, const std::string&) override { return ""; }
  std::string ChooseFolder(const std::string&) override { return ""; }
};

}  // namespace

int main(int argc, char** argv) {
  brenok::ProfileSettingsStore store(brenok::SettingsFilePath());
  brenok::NullFeedback feedback;
  PrintingShell shell;
  brenok::ReportSession session(store, feedback, shell, brenok::ReportServices::OfSystem());
  session.LoadSettings();
  if (argc == 2 && std::string(argv[1]) == "--close") {
    session.CloseNormally();
    return 0;
  }
  brenok::FileList files(argv + 1, argv + argc);
  session.ProcessFiles(files, brenok::FileOrigin::kCommandLine);
  return 0;
}
