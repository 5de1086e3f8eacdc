/*
 * Checks how a temporary report file is given a folder, created under an unused name, opened with
 * a program and deleted again, with a pause that lets events run. The free functions are tested
 * first, then TempReportPlace, which puts them behind one object. Fakes stand in for the file
 * system, clock, feedback and launcher: a test sets their state, makes the call and reads back
 * what was slept, created, deleted or started. Clock values are set before a creation because the
 * number in the file's name comes from them.
 */
#include "report/temp_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>

#include "support/platform_fakes.h"

namespace brenok {
namespace {

using ::testing::ElementsAre;
using testing::FakeClock;
using testing::FakeFileSystem;
using testing::FakeLauncher;
using testing::RecordingFeedback;
using ::testing::UnorderedElementsAre;

// The fallback comes back with a trailing separator and the configured folder without one, so code
// that joins a file name to the result must cope with both. A configured folder that does not
// exist falls back just as an unset one does.
TEST(ResolveTempFolder, ConfiguredFolderWhenItIsOne) {
  FakeFileSystem files;
  files.folders.insert("/srv/reports");
  Options options;
  EXPECT_EQ(ResolveTempFolder(options, files), "/tmp/");
  options.OutputPath = "/srv/reports";
  EXPECT_EQ(ResolveTempFolder(options, files), "/srv/reports");  // as stored
  options.OutputPath = "/srv/removed";
  EXPECT_EQ(ResolveTempFolder(options, files), "/tmp/");
}

TEST(PauseWithEvents, WaitsLettingEventsRunAcrossTheWrap) {
  FakeClock clock;
  RecordingFeedback feedback;
  // A pause of zero neither runs events nor sleeps.
  PauseWithEvents(0, clock, feedback);
  EXPECT_EQ(feedback.event_runs, 0);
  EXPECT_EQ(clock.slept, 0u);

  // The 32-bit counter is 16 short of its wrap, so 300 later it reads 284. The unsigned difference
  // from the start still gives 300 there, while a plain comparison with the start would not. The
  // upper bound leaves the last sleep less than 20 of overshoot.
  clock.now = 0xFFFFFFF0u;  // the counter wraps during the pause
  PauseWithEvents(300, clock, feedback);
  EXPECT_GE(clock.slept, 300u);
  EXPECT_LT(clock.slept, 320u);
  EXPECT_GT(feedback.event_runs, 0);
}

// One set of fakes and options shared by the Create calls of a test, so a second call meets the
// files left by the first.
struct Temp {
  FakeFileSystem files;
  FakeClock clock;
  RecordingFeedback feedback;
  Options options;
  ReportPlace::Page Create(std::string_view extension) {
    return CreateTempReportFile(extension, options, files, clock, feedback);
  }
};

TEST(CreateTempReportFile, FreshPrivateFileWrittenThroughItsHandle) {
  Temp t;
  // The number tried first is the clock's value plus one, in upper-case hex: 0x1F2 gives 1F3.
  t.clock.now = 0x1F2;
  ReportPlace::Page page = t.Create(".htm");
  EXPECT_EQ(page.path, "/tmp/~ks1F3.htm");
  ASSERT_NE(page.sink, nullptr);
  EXPECT_GE(t.clock.slept, 300u);  // the pause after each file
  EXPECT_GE(t.feedback.event_runs, 2);
  ASSERT_TRUE(page.sink->Write("<HTML>"));
  ASSERT_TRUE(page.sink->Close());
  EXPECT_EQ(t.files.files[page.path].bytes, "<HTML>");
  // The single Write above is counted as made through the handle from the creation.
  EXPECT_EQ(t.files.files[page.path].handle_writes, 1);
  EXPECT_FALSE(t.files.files[page.path].open);
}

TEST(CreateTempReportFile, NeverReplacesAFile) {
  Temp t;
  // The search starts at 12, finds 12 and 13 taken and settles on 14.
  t.clock.now = 0x11;
  t.files.Put("/tmp/~ks12.txt", "left over");
  t.files.Put("/tmp/~ks13.txt", "left over");
  ReportPlace::Page page = t.Create(".txt");
  EXPECT_EQ(page.path, "/tmp/~ks14.txt");
  EXPECT_EQ(t.files.files["/tmp/~ks12.txt"].bytes, "left over");
  EXPECT_EQ(t.files.files["/tmp/~ks13.txt"].bytes, "left over");

  // Names go round from FFFF to 1, never 0.
  t.clock.now = 0xFFFE;
  // 0xFFFE plus one is FFFF, which even an empty file occupies, so the search has to go on past
  // the end of the range.
  t.files.Put("/tmp/~ksFFFF.htm", "");
  EXPECT_EQ(t.Create(".htm").path, "/tmp/~ks1.htm");
}

TEST(CreateTempReportFile, NamesOnlyTheFilesEnding) {
  Temp t;
  // The folder's own name ends in .tmp: changing an ending anywhere but in the file's name would
  // give a path in another folder.
  t.files.folders.insert("/home/u/work.tmp");
  t.options.OutputPath = "/home/u/work.tmp";
  const std::string path = t.Create(".htm").path;
  EXPECT_TRUE(std::regex_match(path, std::regex("/home/u/work\\.tmp/~ks[0-9A-F]+\\.htm"))) << path;
}

TEST(CreateTempReportFile, FolderRefusingFilesGivesNoPageButStillPauses) {
  Temp t;
  t.files.read_only_folders.insert("/tmp");
  // Failure shows as an empty path with a null sink, so a caller must check for it before writing.
  ReportPlace::Page page = t.Create(".txt");
  EXPECT_EQ(page.path, "");
  EXPECT_EQ(page.sink, nullptr);
  EXPECT_EQ(t.files.creations, 1);  // a refusing folder is not tried 65535 times
  EXPECT_GE(t.clock.slept, 300u);
}

// The separator is a parameter, so Windows paths can be checked on any system. Where the text
// holds none, all of it is the name; after a trailing one the name is empty.
TEST(FileNameOf, PartAfterTheLastSeparator) {
  EXPECT_EQ(FileNameOf("/tmp/~ks1F3.htm", '/'), "~ks1F3.htm");
  EXPECT_EQ(FileNameOf("~ks1F3.htm", '/'), "~ks1F3.htm");
  EXPECT_EQ(FileNameOf("/tmp/", '/'), "");
  EXPECT_EQ(FileNameOf("C:\\TEMP\\~ks1F3.htm", '\\'), "~ks1F3.htm");
}

TEST(DeleteTempReports, OnlyReportFilesOfTheResolvedFolder) {
  FakeFileSystem files;
  files.folders.insert("/srv/r");
  for (const char* name : {"~ks12.htm", "~ks12.txt", "~ks12.TMP", "ks12.htm", "~ks12.html",
                           "~ks.htm", "x~ks1.txt", "~KS1.HTM"}) {
    files.Put(std::string("/srv/r/") + name, "");
  }
  files.Put("/tmp/~ks1.htm", "");
  Options options;
  options.OutputPath = "/srv/r";
  DeleteTempReports(options, files);
  // A name must start with ~ks and end in .htm or .txt, in exactly that case; the part between may
  // be empty, as in ~ks.htm. The file in /tmp has a fitting name but stays, since only the
  // resolved folder is searched.
  EXPECT_THAT(files.deleted,
              UnorderedElementsAre("/srv/r/~ks12.htm", "/srv/r/~ks12.txt", "/srv/r/~ks.htm"));
  EXPECT_TRUE(files.files.count("/tmp/~ks1.htm"));
}

// The configured browser is used only when asked for and when IEPath is neither empty nor the
// placeholder in parentheses; the result of the handler look-up then has no effect. Otherwise the
// handler's words are started with the report's path added as one argument, blanks included. Code
// 32 has no text of its own and gets the message of kHandlerLookupFailed.
TEST(OpenReport, ChoosesTheProgramAndShowsTheLookupsFailure) {
  struct Case {
    bool use_configured_browser;
    std::string ie_path;
    HandlerLookup handler;
    std::vector<std::vector<std::string>> started;
    std::string message;
  } cases[] = {
      {false, "", {kHandlerFound, {"xdg-open"}}, {{"xdg-open", "/t/a b/~ks1.htm"}}, ""},
      {false,
       "/opt/ie",
       {kHandlerFound, {"gio", "open"}},
       {{"gio", "open", "/t/a b/~ks1.htm"}},
       ""},
      {true,
       "/opt/my browser",
       {kHandlerNoAssociation, {}},
       {{"/opt/my browser", "/t/a b/~ks1.htm"}},
       ""},
      {true, "", {kHandlerFound, {"xdg-open"}}, {{"xdg-open", "/t/a b/~ks1.htm"}}, ""},
      {true,
       "(通常使うブラウザ)",
       {kHandlerFound, {"xdg-open"}},
       {{"xdg-open", "/t/a b/~ks1.htm"}},
       ""},
      {false, "", {kHandlerNoAssociation, {}}, {}, "関連付けが指定されていません。"},
      {false, "", {kHandlerFileNotFound, {}}, {}, "ファイルが見つかりません。"},
      {false, "", {kHandlerPathNotFound, {}}, {}, "パスが見つかりません。"},
      {false, "", {0, {}}, {}, "メモリまたはリソースが足りません。"},
      {false, "", {11, {}}, {}, "不正な形式の実行ファイルです。"},
      {false, "", {kHandlerLookupFailed, {}}, {}, "関連付けを取得できません。"},
      {false, "", {32, {}}, {}, "関連付けを取得できません。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ie_path + " " + std::to_string(c.handler.code));
    // A new launcher for each case, so that started holds the commands of that case alone.
    FakeLauncher launcher;
    launcher.handler = c.handler;
    Options options;
    options.IEPath = c.ie_path;
    // The written report is named below the message.
    EXPECT_EQ(OpenReport("/t/a b/~ks1.htm", c.use_configured_browser, options, launcher),
              c.message.empty() ? "" : c.message + "\n/t/a b/~ks1.htm");
    EXPECT_EQ(launcher.started, c.started);
  }

  // The handler was found, yet every way of opening the file failed.
  FakeLauncher refusing;
  refusing.open_result = kHandlerLookupFailed;
  EXPECT_EQ(OpenReport("/t/~ks1.txt", false, Options(), refusing),
            "関連付けを取得できません。\n/t/~ks1.txt");

  // A configured browser that cannot be started is said, and named.
  FakeLauncher no_browser;
  no_browser.start_succeeds = false;
  Options with_browser;
  with_browser.IEPath = "C:\\tools\\x.exe";
  EXPECT_EQ(OpenReport("/t/~ks1.htm", true, with_browser, no_browser),
            "ファイルが見つかりません。\nC:\\tools\\x.exe");

  // No page could be created: the configured browser starts without one, the
  // desktop's look-up finds nothing.
  FakeLauncher launcher;
  Options options;
  options.IEPath = "/opt/ie";
  EXPECT_EQ(OpenReport("", true, options, launcher), "");
  EXPECT_EQ(OpenReport("", false, options, launcher), "ファイルが見つかりません。");
  // One start in all, with no argument after the browser: the second call started nothing.
  EXPECT_EQ(launcher.started, (std::vector<std::vector<std::string>>{{"/opt/ie"}}));
}

TEST(TempReportPlace, ShowsTheMessageAndNamesPages) {
  FakeFileSystem files;
  FakeClock clock;
  RecordingFeedback feedback;
  FakeLauncher launcher;
  launcher.handler = {kHandlerNoAssociation, {}};
  Options options;
  std::vector<std::string> shown;
  // OpenReport of the place returns no message but hands it to this callback.
  TempReportPlace place(options, files, clock, feedback, launcher,
                        [&](const std::string& m) { shown.push_back(m); });
  ReportPlace::Page page = place.CreatePage(".txt", PageRole::kReport);
  EXPECT_EQ(place.FileNameOf(page.path).substr(0, 3), "~ks");
  // Frame sources name the full path as a file URL, with what a URL would
  // misread encoded.
  EXPECT_EQ(place.FrameSource("/tmp/my reports #2/50%?/~ks1.htm"),
            "file:///tmp/my%20reports%20%232/50%25%3F/~ks1.htm");
  place.OpenReport(page.path, false);
  EXPECT_THAT(shown, ElementsAre("関連付けが指定されていません。\n" + page.path));
  EXPECT_THAT(launcher.looked_up, ElementsAre(page.path));
}

TEST(TempReportPlace, MenuCommandDuringThePauseReachesTheNextPage) {
  FakeFileSystem files;
  files.folders.insert("/srv/reports");
  FakeClock clock;
  RecordingFeedback feedback;
  FakeLauncher launcher;
  Options options;
  TempReportPlace place(options, files, clock, feedback, launcher, nullptr);
  // The user picks another temporary folder while events run in the pause
  // after the first page was created.
  int hook_calls = 0;
  // The folder is resolved before the pause, so a change made here misses the first page, and the
  // second call follows it. This works only while the place refers to the caller's options; with a
  // copy the second page would still go to /tmp.
  feedback.on_events = [&] {
    ++hook_calls;
    options.OutputPath = "/srv/reports";
  };
  ReportPlace::Page first = place.CreatePage(".htm", PageRole::kReport);
  EXPECT_EQ(first.path.substr(0, 8), "/tmp/~ks");
  EXPECT_GT(hook_calls, 0);
  EXPECT_EQ(hook_calls, feedback.event_runs);
  ReportPlace::Page second = place.CreatePage(".htm", PageRole::kReport);
  EXPECT_EQ(second.path.substr(0, 16), "/srv/reports/~ks");
}

}  // namespace
}  // namespace brenok
