#include "app/desktop_program.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/desktop_fakes.h"
#include "support/platform_fakes.h"
#include "support/temp_dir.h"

namespace brenok {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::ReadFileBytes;
using testing::WriteFileBytes;

// The program over a settings file holding `ini`, its reports in memory.
struct ProgramFixture {
  explicit ProgramFixture(const std::string& ini) {
    WriteFileBytes(settings_path, ini);
    desktop.on_message = [this](const std::string& text) { messages.push_back(text); };
    DesktopServices services;
    services.settings = std::make_unique<ProfileSettingsStore>(settings_path);
    auto fake_files = std::make_unique<testing::FakeFileSystem>();
    files = fake_files.get();
    services.files = std::move(fake_files);
    services.clock = std::make_unique<testing::FakeClock>();
    auto fake_launcher = std::make_unique<testing::FakeLauncher>();
    launcher = fake_launcher.get();
    services.launcher = std::move(fake_launcher);
    services.clipboard = std::make_unique<testing::FakeClipboard>();
    program = std::make_unique<DesktopProgram>(desktop.Shell(), std::move(services));
  }
  std::string Source(const std::string& name) {
    // The sources too are read through the fake.
    const std::string path = dir / name;
    files->Put(path, "int main(void)\n{\n}\n");
    return path;
  }

  // Members are built in this order and destroyed in reverse: settings_path needs dir, and program
  // goes first, while the desktop whose shell it was given still exists.
  testing::TempDir dir;
  std::string settings_path = dir / "BRENOKIE.ini";
  testing::UnseenDesktop desktop;
  std::vector<std::string> messages;
  testing::FakeFileSystem* files = nullptr;
  testing::FakeLauncher* launcher = nullptr;
  std::unique_ptr<DesktopProgram> program;
};

TEST(DesktopProgram, StartUpReadsTheSettingsThroughTheCodePageTheyName) {
  // "_デバッグ" in Shift_JIS.
  ProgramFixture f("[Option]\r\nCodePage=CP932\r\nIfdef=_\x83\x66\x83\x6f\x83\x62\x83\x4f\r\n");
  EXPECT_EQ(f.program->Start({}), DropWindow::StartOutcome::kWaiting);
  EXPECT_EQ(f.program->code_page().name(), "CP932");
  EXPECT_EQ(f.program->options().Ifdef, "_デバッグ");
  // The start-up runs once: a second call neither reads nor writes again.
  WriteFileBytes(f.settings_path, "");
  EXPECT_EQ(f.program->Start({}), DropWindow::StartOutcome::kEnded);
  EXPECT_EQ(f.program->options().Ifdef, "_デバッグ");
  EXPECT_EQ(ReadFileBytes(f.settings_path), "");
  // The end: exit keys stored in the code page, the event loop ended.
  f.program->menu().Choose(MenuCommand::kEnd);
  EXPECT_THAT(ReadFileBytes(f.settings_path), HasSubstr("Ifdef=_\x83\x66\x83\x6f\x83\x62\x83\x4f"));
  EXPECT_EQ(f.desktop.quits, 1);
  EXPECT_TRUE(f.program->end_requested());
}

// A code page that does not write ASCII as itself is ignored; "auto" reads
// each source in its own code page and writes in the system's.
TEST(DesktopProgram, CodePageKeyNamingAnUnusableOneOrAuto) {
  for (const char* name : {"UTF-16", "EBCDIC-US", "UTF-7"}) {
    ProgramFixture f(std::string("[Option]\r\nCodePage=") + name + "\r\n");
    f.program->Start({});
    EXPECT_EQ(f.program->code_page().name(), SystemCodePageName()) << name;
    EXPECT_FALSE(f.program->code_page().automatic()) << name;
  }
  ProgramFixture f("[Option]\r\nCodePage=auto\r\n");
  const std::string source = f.dir / "sjis.c";
  f.files->Put(source, "int \x93\xFA(void)\n{\n}\n");  // 日 in Shift_JIS
  EXPECT_EQ(f.program->Start({source}), DropWindow::StartOutcome::kEnded);
  EXPECT_TRUE(f.program->code_page().automatic());
  ASSERT_EQ(f.launcher->started.size(), 1u);
  EXPECT_THAT(f.files->files.at(f.launcher->started[0].back()).bytes,
              HasSubstr(CodePage::OpenOrDefault("")->Encoded("int  \xE6\x97\xA5")));
}

TEST(DesktopProgram, CommandLineRunReportsAndEndsWithoutClosingSteps) {
  ProgramFixture f("");
  f.files->Put("/tmp/~ks1.txt", "an earlier report");
  const std::string source = f.Source("a.c");
  f.program->OnFilesDropped({source});  // before the start-up: nothing runs
  // notes.txt is refused for its extension with one message, and a.c is still reported.
  EXPECT_EQ(f.program->Start({source, f.dir / "notes.txt"}), DropWindow::StartOutcome::kEnded);
  ASSERT_EQ(f.launcher->started.size(), 1u);
  const std::string report = f.launcher->started[0].back();
  EXPECT_THAT(f.files->files.at(report).bytes, HasSubstr(source));
  EXPECT_THAT(f.messages, ElementsAre("登録されていない拡張子のファイルは処理できません。\n" +
                                      f.dir / "notes.txt"));
  EXPECT_TRUE(f.files->files.count("/tmp/~ks1.txt"));  // no clean-up
  EXPECT_EQ(f.desktop.quits, 0);
}

// One refused or missing file is enough for status 1, even when another was accepted. With
// Out=CLIP one source gives 0 but two give 1. A run without files gives 0.
TEST(DesktopProgram, ExitStatusSaysWhetherTheCommandLineRunTookEveryFile) {
  const struct {
    const char* settings;
    std::vector<std::string> files;  // "" names a file that is missing
    int status;
  } cases[] = {
      {"", {"a.c", "b.java"}, 0},
      {"", {}, 0},
      {"", {"a.c", "notes.txt"}, 1},
      {"", {"a.c", ""}, 1},
      {"[Option]\r\nOut=CLIP\r\n", {"a.c"}, 0},
      {"[Option]\r\nOut=CLIP\r\n", {"a.c", "b.java"}, 1},
  };
  for (const auto& c : cases) {
    ProgramFixture f(c.settings);
    FileList files;
    for (const std::string& name : c.files) {
      // An empty name becomes a path that nobody wrote, a .txt name a path with an unregistered
      // extension, and the others real sources in the fixture's folder.
      files.push_back(name.empty()             ? f.dir / "gone.c"
                      : name.ends_with(".txt") ? f.dir / name
                                               : f.Source(name));
    }
    f.program->Start(files);
    EXPECT_EQ(f.program->exit_status(), c.status) << c.files.size() << c.settings;
  }
}

// A report whose pages could not be created or written whole is never
// opened: one box after the batch names each such file and the reason, and
// the command-line run ends with status 1.
TEST(DesktopProgram, AReportThatCannotBeWrittenIsToldAndNotOpened) {
  const struct {
    const char* settings;
    bool read_only;
    size_t free_bytes;
    const char* reason;
  } cases[] = {
      {"", true, static_cast<size_t>(-1), "Permission denied"},
      {"", false, 100, "No space left on device"},
      {"[Option]\r\nOut=WWWX\r\nFrame=TRUE\r\n", false, 100, "No space left on device"},
  };
  for (const auto& c : cases) {
    ProgramFixture f(c.settings);
    if (c.read_only) f.files->read_only_folders = {"/tmp"};
    f.files->free_bytes = c.free_bytes;
    const std::string a = f.Source("a.c");
    const std::string b = f.Source("b.java");
    f.program->Start({a, b});
    EXPECT_TRUE(f.launcher->started.empty()) << c.reason;
    ASSERT_EQ(f.messages.size(), 1u) << c.reason;
    const std::string& box = f.messages[0];
    EXPECT_TRUE(box.starts_with(std::string(kUnwrittenReportsMessage) + "\n" + a + "（/tmp/~ks"))
        << box;
    EXPECT_THAT(box, HasSubstr(c.reason));
    EXPECT_THAT(box, HasSubstr("\n" + b + "（/tmp/~ks"));
    EXPECT_EQ(f.program->exit_status(), 1) << c.reason;
  }
}

// Opening a report does not wait for the opener: whether it failed is
// learnt later, and then told in a box. A command-line run looks until
// every opening has settled, letting events run; a waiting window looks
// when its shell asks.
TEST(DesktopProgram, AFailedOpeningIsToldWhenItShowsWithoutHoldingTheWindow) {
  ProgramFixture f("");
  f.launcher->looks_until_settled = 3;
  f.launcher->later_failure = kHandlerLookupFailed;
  const int events_before = f.desktop.event_runs;
  f.program->Start({f.Source("a.c"), f.Source("b.c")});
  EXPECT_EQ(f.launcher->started.size(), 2u);
  EXPECT_FALSE(f.launcher->OpeningsPending());
  EXPECT_EQ(f.launcher->looks, 3);
  EXPECT_GT(f.desktop.event_runs, events_before + 2);
  EXPECT_THAT(f.messages, ElementsAre(HandlerFailureMessage(kHandlerLookupFailed),
                                      HandlerFailureMessage(kHandlerLookupFailed)));

  ProgramFixture idle("");
  idle.launcher->looks_until_settled = 2;
  idle.launcher->later_failure = kHandlerLookupFailed;
  ASSERT_EQ(idle.program->Start({}), DropWindow::StartOutcome::kWaiting);
  idle.program->OnFilesDropped({idle.Source("a.c")});
  EXPECT_TRUE(idle.launcher->OpeningsPending());  // the drop returned at once
  EXPECT_TRUE(idle.messages.empty());
  idle.program->CheckOpenings();
  EXPECT_TRUE(idle.messages.empty());
  idle.program->CheckOpenings();
  EXPECT_THAT(idle.messages, ElementsAre(HandlerFailureMessage(kHandlerLookupFailed)));
}

TEST(DesktopProgram, EndDuringABatchDropsTheRestAndCleansUpAfterIt) {
  ProgramFixture f("");
  ASSERT_EQ(f.program->Start({}), DropWindow::StartOutcome::kWaiting);
  f.launcher->on_start = [&] { f.program->menu().Choose(MenuCommand::kEnd); };
  f.program->OnFilesDropped({f.Source("a.c"), f.Source("b.c"), f.dir / "c.txt"});
  EXPECT_EQ(f.launcher->started.size(), 1u);
  EXPECT_TRUE(f.messages.empty());
  // Only the sources are left: the report of a.c is deleted.
  for (const auto& [path, file] : f.files->files) EXPECT_TRUE(path.ends_with(".c")) << path;
  EXPECT_EQ(f.desktop.quits, 1);
  EXPECT_THAT(ReadFileBytes(f.settings_path), HasSubstr("Out=TEXT"));
}

}  // namespace
}  // namespace brenok
