#include "app/report_job.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "report/temp_files.h"
#include "support/platform_fakes.h"
#include "support/shell_fakes.h"
#include "support/temp_dir.h"

namespace brenok {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// The report path of a batch over real source files, with temporary files,
// clock, launcher and clipboard faked.
struct JobRun {
  testing::TempDir sources;
  Options options;
  std::unique_ptr<CodePage> code_page = CodePage::OpenOrDefault("UTF-8");
  testing::FakeFileSystem files;
  testing::FakeClock clock;
  testing::RecordingFeedback feedback;
  testing::FakeLauncher launcher;
  testing::FakeClipboard clipboard;
  RecordingShell shell;
  TempReportPlace place{options,  files,    clock,
                        feedback, launcher, [this](const std::string& m) { shell.ShowMessage(m); }};
  size_t max_report_bytes = 100000;
  std::unique_ptr<FileSystem> disk = MakeSystemFileSystem();  // the sources
  ReportJob job{options, *disk, *code_page, feedback, place, clipboard, max_report_bytes};

  std::string Source(const std::string& name, const std::string& text) {
    testing::WriteFileBytes(sources / name, text);
    return sources / name;
  }
  void Process(const FileList& list) {
    ProcessFileList(list, FileOrigin::kCommandLine, options, job, feedback, shell);
  }
  std::vector<std::string> Opened() const {
    std::vector<std::string> opened;
    for (const auto& argv : launcher.started) opened.push_back(argv.back());
    return opened;
  }
};

TEST(ReportJob, BatchGoesOnWhenTheNthFileCannotBeCreated) {
  JobRun run;
  const std::string a = run.Source("a.c", "int main(void)\n{\n  return 0;\n}\n");
  const std::string b = run.Source("b.c", "void f(void)\n{\n}\n");
  const std::string c = run.Source("c.java", "class C {\n  void g() {\n  }\n}\n");
  run.files.fail_creation = 2;
  run.Process({a, b, c});

  // a and c have their reports, each opened once; b has none, and a report
  // that could not be made is not opened (no look-up) but told after the
  // batch, with the page and the reason.
  ASSERT_EQ(run.files.files.size(), 2u);
  for (const auto& [path, file] : run.files.files) {
    EXPECT_THAT(path, StartsWith("/tmp/~ks"));
    EXPECT_FALSE(file.open);
    EXPECT_THAT(file.bytes, StartsWith("【ファイル名】\r\n"));
  }
  EXPECT_THAT(
      run.files.files.begin()->second.bytes + std::next(run.files.files.begin())->second.bytes,
      HasSubstr(a));
  EXPECT_EQ(run.Opened().size(), 2u);
  EXPECT_EQ(run.launcher.looked_up.size(), 2u);
  ASSERT_EQ(run.shell.messages.size(), 1u);
  EXPECT_THAT(run.shell.messages[0],
              StartsWith(std::string(kUnwrittenReportsMessage) + "\n" + b + "（/tmp/~ks"));
  EXPECT_THAT(run.shell.messages[0], ::testing::EndsWith(".txt: Permission denied）"));
}

TEST(ReportJob, PageSetWithAMissingPageIsWrittenButNotOpenedAndTold) {
  for (OutputTarget out : {OutputTarget::WWW, OutputTarget::WWWX}) {
    JobRun run;
    run.options.Out = out;
    run.options.Frame = true;
    run.options.IEPath = "/opt/browser";
    const std::string a = run.Source("a.c", "int main(void)\n{\n  return 0;\n}\n");
    run.files.fail_creation = 2;  // the second page of the set
    run.Process({a});
    // The pages that could be made stay until the temporary reports are
    // deleted at the end; the browser is not started on a broken set.
    EXPECT_EQ(run.files.files.size(), 2u);
    EXPECT_EQ(run.files.OpenFiles(), 0);
    EXPECT_TRUE(run.launcher.started.empty());
    ASSERT_EQ(run.shell.messages.size(), 1u);
    EXPECT_THAT(run.shell.messages[0],
                StartsWith(std::string(kUnwrittenReportsMessage) + "\n" + a + "（"));
  }
}

TEST(ReportJob, EachTargetHasItsOneWriter) {
  for (OutputTarget out :
       {OutputTarget::TEXT, OutputTarget::WWW, OutputTarget::WWWX, OutputTarget::CLIP}) {
    JobRun run;
    run.options.Out = out;
    const std::string a = run.Source("a.c", "int main(void)\n{\n  return 0;\n}\n");
    int open_at_start = -1;
    run.launcher.on_start = [&] { open_at_start = run.files.OpenFiles(); };
    run.Process({a});
    if (out == OutputTarget::CLIP) {
      EXPECT_TRUE(run.files.files.empty());
      EXPECT_TRUE(run.launcher.started.empty());
      EXPECT_THAT(run.clipboard.text, StartsWith("【ファイル名】" + a + "\r\n"));
      continue;
    }
    ASSERT_EQ(run.files.files.size(), 1u);
    const auto& [path, file] = *run.files.files.begin();
    EXPECT_THAT(path, ::testing::EndsWith(out == OutputTarget::TEXT ? ".txt" : ".htm"));
    EXPECT_EQ(run.Opened(), std::vector<std::string>{path});
    EXPECT_EQ(run.clipboard.sets, 0);
    EXPECT_EQ(open_at_start, 0);
    if (out == OutputTarget::WWWX) {
      EXPECT_THAT(file.bytes, HasSubstr("<SCRIPT"));
    }
  }
}

TEST(ReportJob, ProgramThatCannotStartIsNotReported) {
  JobRun run;
  run.launcher.start_succeeds = false;
  run.Process({run.Source("a.c", "int x;\n"), run.Source("b.c", "int y;\n")});
  EXPECT_EQ(run.launcher.started.size(), 2u);  // the second file was still reported and opened
  EXPECT_EQ(run.files.files.size(), 2u);
  EXPECT_TRUE(run.shell.messages.empty());
}

TEST(ReportJob, UnreadableFileAndUnreachableClipboard) {
  JobRun run;
  run.options.Out = OutputTarget::CLIP;
  run.clipboard.reachable = false;
  const std::string a = run.Source("a.c", "int x;\n");
  run.Process({a});
  EXPECT_TRUE(run.shell.messages.empty());  // the clipboard's failure is skipped silently

  run.options.Out = OutputTarget::TEXT;
  run.Process({run.sources / "missing.c", a});
  EXPECT_EQ(run.files.files.size(), 1u);  // the readable file still has its report
  EXPECT_THAT(run.shell.messages,
              ElementsAre("読み込めないファイルがありました。\n" + run.sources / "missing.c"));
}

// A file whose report would pass the size limit gets none and is listed
// after the batch like an unreadable one.
TEST(ReportJob, AReportTooLargeIsListedLikeAnUnreadableFile) {
  JobRun run;
  std::string deep;
  for (int i = 0; i < 300; ++i) deep += "{\n";
  for (OutputTarget target : {OutputTarget::TEXT, OutputTarget::WWWX, OutputTarget::CLIP}) {
    run.options.Out = target;
    run.shell.messages.clear();
    run.Process({run.Source("deep.c", deep)});
    EXPECT_TRUE(run.files.files.empty());
    EXPECT_TRUE(run.launcher.started.empty());
    EXPECT_EQ(run.clipboard.sets, 0);
    EXPECT_THAT(run.shell.messages,
                ElementsAre("読み込めないファイルがありました。\n" + run.sources / "deep.c"));
  }
}

}  // namespace
}  // namespace brenok
