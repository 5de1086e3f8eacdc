#include "app/folder_report.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/report_job.h"
#include "project/project_manifest.h"
#include "report/project_page.h"
#include "report/temp_files.h"
#include "support/platform_fakes.h"
#include "support/shell_fakes.h"

namespace brenok {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// A drop on the desktop program's job, every service faked: the sources and
// the temporary reports share one file system in memory.
struct DropRun {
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
  ReportJob file_job{options, files, *code_page, feedback, place, clipboard};
  FolderReportJob job{file_job, options, files, clock, feedback, place, "UTF-8"};

  DropRun() {
    options.Out = OutputTarget::WWW;
    files.Put("/src/main.c", "int main(void)\n{\n  return 0;\n}\n");
    files.Put("/src/lib/util.c", "void f(void)\n{\n}\n");
    files.Put("/src/lib/Shape.java", "class Shape {\n  void g() {\n  }\n}\n");
    files.Put("/src/notes.md", "not a source\n");
    files.Put("/src/broken.c", "int x;\n");
    files.unreadable.insert("/src/broken.c");
    files.Put("/src/.git/hidden.c", "int hidden;\n");
    files.Put("/elsewhere/far.c", "int far;\n");
    files.links["/src/far"] = "/elsewhere";
  }
  void Drop(const FileList& list) {
    ProcessFileList(list, FileOrigin::kDrop, options, job, feedback, shell);
  }
  std::vector<std::string> Opened() const {
    std::vector<std::string> opened;
    for (const auto& argv : launcher.started) opened.push_back(argv.back());
    return opened;
  }
  const std::string& Bytes(const std::string& path) { return files.files.at(path).bytes; }
};

TEST(FolderReport, DroppedFolderGetsItsProjectInANewTemporaryFolderInTheChosenForm) {
  struct Case {
    OutputTarget target;
    bool frame;
    const char* page;
    const char* opened_by;  // the program started on the page
  };
  const Case cases[] = {
      {OutputTarget::WWW, true, "/tmp/~ks1/index.htm", "/opt/browser"},
      {OutputTarget::WWWX, false, "/tmp/~ks1/index.htm", "xdg-open"},
      {OutputTarget::TEXT, false, "/tmp/~ks1/index.txt", "xdg-open"},
      // The clipboard is not filled with a tree: the text form goes to the folder.
      {OutputTarget::CLIP, false, "/tmp/~ks1/index.txt", "xdg-open"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page + std::string(" ") + c.opened_by);
    DropRun run;
    run.options.Out = c.target;
    run.options.Frame = c.frame;
    run.options.IEPath = "/opt/browser";
    run.Drop({"/src"});

    EXPECT_THAT(run.shell.messages, IsEmpty());
    ASSERT_THAT(run.Opened(), ElementsAre(c.page));
    EXPECT_EQ(run.launcher.started[0][0], c.opened_by);
    EXPECT_EQ(run.clipboard.sets, 0);
    const std::string& page = run.Bytes(c.page);
    // Each source below the folder has its report; the unreadable one is
    // listed on the page with its reason, not boxed.
    EXPECT_THAT(page, HasSubstr("main.c"));
    EXPECT_THAT(page, HasSubstr("lib/Shape.java"));
    EXPECT_THAT(page, HasSubstr("broken.c"));
    EXPECT_THAT(page, HasSubstr(kReasonUnreadable));
    // Hidden folders and links to folders are not walked; other endings
    // are left out.
    EXPECT_THAT(page, Not(HasSubstr("hidden.c")));
    EXPECT_THAT(page, Not(HasSubstr("far.c")));
    EXPECT_THAT(page, Not(HasSubstr("notes.md")));
    EXPECT_FALSE(run.files.Exists("/src/.brenok-project"));
  }
}

// The cross-references come with the precise analysis, in the HTML forms.
TEST(FolderReport, ThePreciseAnalysisBringsTheCrossReferences) {
  for (const AnalysisKind analysis : {AnalysisKind::kPrecise, AnalysisKind::kClassic}) {
    SCOPED_TRACE(analysis == AnalysisKind::kPrecise ? "precise" : "classic");
    DropRun run;
    run.options.Out = OutputTarget::WWWX;
    run.options.Analysis = analysis;
    run.files.Put("/src/use.c", "void f(void);\nint g(void) {\n  f();\n  return 0;\n}\n");
    run.Drop({"/src"});
    ASSERT_THAT(run.Opened(), ElementsAre("/tmp/~ks1/index.htm"));
    const bool linked = analysis == AnalysisKind::kPrecise;
    EXPECT_EQ(run.files.Exists("/tmp/~ks1/xref/names.js"), linked);
    EXPECT_EQ(run.Bytes("/tmp/~ks1/use.c.htm").find("lib/util.c.htm#L1") != std::string::npos,
              linked);
  }
}

TEST(FolderReport, BandCountsTheFilesDoneOfTheFilesFound) {
  DropRun run;
  run.Drop({"/src"});
  // Four sources found (the unreadable one is done too): yellow for all of
  // them, blue growing over it with each one done, then the drop's full band.
  std::vector<std::pair<std::string, double>> bands;
  for (const auto& band : run.feedback.bands) {
    bands.emplace_back(band.colour == kBandBlue     ? "blue"
                       : band.colour == kBandYellow ? "yellow"
                                                    : "other",
                       band.fraction);
  }
  EXPECT_THAT(bands,
              ElementsAre(std::pair("yellow", 1.0), std::pair("blue", 0.25), std::pair("blue", 0.5),
                          std::pair("blue", 0.75), std::pair("blue", 1.0), std::pair("blue", 1.0)));
}

TEST(FolderReport, TakenNamesAreNeverReused) {
  DropRun run;
  run.files.Put("/tmp/~ks1/index.htm", "someone else's");
  run.files.Put("/tmp/~ks2", "a file");
  run.Drop({"/src"});
  EXPECT_THAT(run.Opened(), ElementsAre("/tmp/~ks3/index.htm"));
  EXPECT_EQ(run.Bytes("/tmp/~ks1/index.htm"), "someone else's");
}

TEST(FolderReport, FolderWithoutSourcesIsRefusedByNameAndLeavesNothing) {
  DropRun run;
  run.files.Put("/docs/readme.md", "text\n");
  run.files.Put("/docs/.hidden/x.c", "int x;\n");
  run.Drop({"/docs"});
  EXPECT_THAT(run.shell.messages, ElementsAre(std::string(kRejectionMessage) + "\n/docs"));
  EXPECT_THAT(run.Opened(), IsEmpty());
  EXPECT_THAT(testing::EntryNames(run.files, "/tmp"), IsEmpty());
}

TEST(FolderReport, FilesAndFoldersDroppedTogether) {
  DropRun run;
  run.options.Out = OutputTarget::CLIP;
  run.files.Put("/one.c", "int one(void)\n{\n}\n");
  // One file and a folder: the clipboard takes the file, the folder is a
  // project of its own.
  run.Drop({"/one.c", "/src"});
  EXPECT_EQ(run.clipboard.sets, 1);
  EXPECT_THAT(run.clipboard.text, HasSubstr("one"));
  EXPECT_THAT(run.Opened(), ElementsAre("/tmp/~ks1/index.txt"));
  EXPECT_THAT(run.shell.messages, IsEmpty());

  // Two files are still too many for the clipboard, folders or not.
  DropRun two;
  two.options.Out = OutputTarget::CLIP;
  two.Drop({"/src/main.c", "/src", "/src/lib/util.c"});
  EXPECT_THAT(two.shell.messages, ElementsAre(kClipboardOneFileMessage));
  EXPECT_THAT(two.Opened(), IsEmpty());
}

TEST(FolderReport, ClosingRemovesOnlyTheProjectFoldersItMade) {
  DropRun run;
  run.Drop({"/src"});
  ASSERT_TRUE(run.files.IsFolder("/tmp/~ks1/lib"));
  run.files.Put("/tmp/~ks9/index.htm", "no manifest: not ours");
  run.files.Put("/tmp/~ksQ/.brenok-project", "not a report name");
  run.files.Put("/keep/precious.c", "int keep;\n");
  run.clock.now = 0x1233;  // the second report is "~ks1234"
  run.Drop({"/src"});
  ASSERT_THAT(run.Opened(), ElementsAre("/tmp/~ks1/index.htm", "/tmp/~ks1234/index.htm"));
  run.files.links["/tmp/~ks1234/lib/out"] = "/keep";

  DeleteTempReports(run.options, run.files, kManifestName);
  // The link stays (never followed), and so its folders; all else is gone.
  EXPECT_THAT(testing::EntryNames(run.files, "/tmp"), ElementsAre("~ks1234", "~ks9", "~ksQ"));
  EXPECT_THAT(testing::EntryNames(run.files, "/tmp/~ks1234"), ElementsAre("lib"));
  EXPECT_THAT(testing::EntryNames(run.files, "/tmp/~ks1234/lib"), ElementsAre("out"));
  EXPECT_TRUE(run.files.Exists("/keep/precious.c"));
}

}  // namespace
}  // namespace brenok
