// The POSIX services against the real system.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/file_system.h"
#include "platform/launcher.h"
#include "platform/spawn_posix.h"
#include "support/platform_fakes.h"
#include "support/temp_dir.h"

namespace brenok {
namespace {

// Gives an empty string when getcwd fails, for example because the path does not fit the buffer.
std::string WorkingDirectory() {
  char buffer[PATH_MAX];
  return getcwd(buffer, sizeof buffer) != nullptr ? buffer : "";
}

TEST(PosixFileSystem, CreatesPrivateFilesAndNeverReplacesOne) {
  testing::TempDir dir;
  auto files = MakeSystemFileSystem();
  const std::string path = dir / "~ks1.htm";

  FileSystem::Created created = files->CreateNewFile(path, FileSystem::Access::kOwnerOnly);
  ASSERT_EQ(created.status, FileSystem::CreateStatus::kCreated);
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  // The mask drops the file type bits that st_mode also carries, leaving the permissions: read and
  // write for the owner, nothing for group and others.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // The bytes go through the handle that created the file.
  EXPECT_TRUE(created.file->Write("abc"));
  EXPECT_TRUE(created.file->Close());
  EXPECT_EQ(testing::ReadFileBytes(path), "abc");

  EXPECT_EQ(files->CreateNewFile(path, FileSystem::Access::kOwnerOnly).status,
            FileSystem::CreateStatus::kExists);
  EXPECT_EQ(testing::ReadFileBytes(path), "abc");
  // A link planted under the name is not followed.
  ASSERT_EQ(symlink((dir / "target").c_str(), (dir / "~ks2.htm").c_str()), 0);
  EXPECT_NE(files->CreateNewFile(dir / "~ks2.htm", FileSystem::Access::kOwnerOnly).status,
            FileSystem::CreateStatus::kCreated);
  // The target was missing from the start, so finding it now would mean the file had been created
  // through the link.
  EXPECT_FALSE(files->Exists(dir / "target"));

  // A missing parent folder must be told apart from a taken name: kExists would suggest that
  // another name in the same folder could work.
  EXPECT_EQ(files->CreateNewFile(dir / "missing/~ks1.htm", FileSystem::Access::kOwnerOnly).status,
            FileSystem::CreateStatus::kFailed);
}

TEST(PosixFileSystem, SharedFilesFoldersAndFullPaths) {
  testing::TempDir dir;
  auto files = MakeSystemFileSystem();
  // The umask belongs to the whole process. Fixing it at 022 makes the expected mode independent
  // of the caller's shell (0666 without 022 is 0644), and it is put back before the first
  // assertion that could leave the test early.
  const mode_t mask = umask(022);
  FileSystem::Created created =
      files->CreateNewFile(dir / "report.txt", FileSystem::Access::kUserDefault);
  umask(mask);
  ASSERT_EQ(created.status, FileSystem::CreateStatus::kCreated);
  struct stat st;
  ASSERT_EQ(stat((dir / "report.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);

  EXPECT_TRUE(files->MakeFolders(dir / "a/b/c").ok());
  EXPECT_TRUE(files->IsFolder(dir / "a/b/c"));
  EXPECT_TRUE(files->MakeFolders(dir / "a/b").ok());  // already there
  EXPECT_EQ(files->MakeFolders(dir / "report.txt/sub").reason, "Not a directory");

  // A dangling link is an entry all the same.
  ASSERT_EQ(symlink((dir / "none").c_str(), (dir / "link").c_str()), 0);
  // A check that followed the link would look for "none", which does not exist, and answer false.
  EXPECT_TRUE(files->Exists(dir / "link"));

  // Neither /x nor /x/y has to exist for this: "." disappears and ".." takes "y" with it, leaving
  // /x/z. A relative path is put behind the working directory first.
  EXPECT_EQ(files->FullPath("/x/./y/../z"), "/x/z");
  EXPECT_EQ(files->FullPath("rel/./p"), WorkingDirectory() + "/rel/p");
}

TEST(PosixFileSystem, FoldersAndListing) {
  testing::TempDir dir;
  auto files = MakeSystemFileSystem();
  const std::string before = WorkingDirectory();
  EXPECT_TRUE(files->IsFolder(dir.path()));
  EXPECT_FALSE(files->IsFolder(dir / "none"));
  testing::WriteFileBytes(dir / "plain", "");
  EXPECT_FALSE(files->IsFolder(dir / "plain"));
  EXPECT_EQ(WorkingDirectory(), before);  // testing a folder never enters it

  ASSERT_EQ(mkdir((dir / "~ks9.htm").c_str(), 0700), 0);
  EXPECT_EQ(files->RemoveFile(dir / "~ks9.htm").code,  // a folder is no report file
            FileStatus::Code::kNotRegular);
  EXPECT_TRUE(files->RemoveFile(dir / "plain").ok());
  EXPECT_FALSE(files->Exists(dir / "plain"));
  EXPECT_EQ(files->RemoveFile(dir / "plain").reason, "No such file or directory");

  const std::string temp = files->SystemTempFolder();
  ASSERT_FALSE(temp.empty());
  // The closing slash lets a file name be appended to the folder directly.
  EXPECT_EQ(temp.back(), '/');
}

TEST(PosixSpawn, ArgumentsArriveAsGivenWithoutAShell) {
  // printf repeats its format until its arguments are used up, so each argument shows up in its
  // own brackets. A shell would have expanded $HOME and * and ended the command at the semicolon.
  RunResult run = RunProgram({"printf", "[%s]", "a b", "$HOME", "*", "x;y"}, std::nullopt, true);
  ASSERT_TRUE(run.started);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.output, "[a b][$HOME][*][x;y]");

  // The text is larger than a usual pipe buffer of 64 KiB. If all input were written before any
  // output was read, cat would block on its full output, stop reading, and both sides would wait
  // forever.
  RunResult cat = RunProgram({"cat"}, std::string(200000, 'z'), true);
  EXPECT_EQ(cat.output.size(), 200000u);  // input and output pumped together

  EXPECT_FALSE(RunProgram({"no-such-program-brenok"}, std::nullopt, false).started);
  EXPECT_EQ(FindProgram("no-such-program-brenok"), "");
  EXPECT_NE(FindProgram("sh"), "");
}

TEST(DesktopLauncher, FailuresBeforeAskingTheDesktop) {
  testing::TempDir dir;
  testing::FakeClock clock;
  auto launcher = MakeDesktopLauncher(clock);
  // An empty name and a missing file in an existing folder share one code; a missing folder on the
  // way to the file has its own.
  EXPECT_EQ(launcher->FindHandler("").code, kHandlerFileNotFound);
  EXPECT_EQ(launcher->FindHandler(dir / "none.htm").code, kHandlerFileNotFound);
  EXPECT_EQ(launcher->FindHandler(dir / "gone/none.htm").code, kHandlerPathNotFound);
  EXPECT_FALSE(launcher->Start({dir / "no-such-browser", dir / "page.htm"}));
  EXPECT_TRUE(launcher->Start({"true"}));
}

// The ways of opening a file, in a folder of stand-ins that note their
// arguments and end with the status each case gives them.
class OpeningChain : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"PATH", "XDG_DATA_HOME", "XDG_DATA_DIRS"}) {
      const char* value = std::getenv(name);
      saved_.emplace_back(name,
                          value != nullptr ? std::optional<std::string>(value) : std::nullopt);
    }
    mkdir((dir_ / "bin").c_str(), 0700);
    mkdir((dir_ / "share").c_str(), 0700);
    mkdir((dir_ / "share/applications").c_str(), 0700);
    setenv("PATH", (dir_ / "bin").c_str(), 1);
    setenv("XDG_DATA_HOME", (dir_ / "share").c_str(), 1);
    setenv("XDG_DATA_DIRS", (dir_ / "none").c_str(), 1);
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }
  // A program `name` that notes "name args..." in the log and ends with
  // `status` (after `seconds` of sleep).
  void StandIn(const std::string& name, int status, int seconds = 0) {
    const std::string path = dir_ / ("bin/" + name);
    std::string script = "#!/bin/sh\necho \"" + name + " $*\" >> '" + Log() + "'\n";
    if (seconds > 0) script += "/bin/sleep " + std::to_string(seconds) + "\n";
    script += "exit " + std::to_string(status) + "\n";
    testing::WriteFileBytes(path, script);
    chmod(path.c_str(), 0700);
  }
  void Entry(const std::string& text) {
    // The file name must match the "viewer.desktop" that the tests pass as the handler's entry.
    testing::WriteFileBytes(dir_ / "share/applications/viewer.desktop", text);
  }
  std::string Log() const { return dir_ / "log"; }
  // Looks at the openings until none is pending (the stand-ins end by
  // themselves); the failure codes told.
  static std::vector<int> Settle(Launcher& launcher) {
    std::vector<int> failed;
    // At most 2000 rounds with 5 ms of sleep, about ten seconds, so an opening that never settles
    // fails the expectation below instead of hanging the test.
    for (int i = 0; i < 2000 && launcher.OpeningsPending(); ++i) {
      for (int code : launcher.TakeFailedOpenings()) failed.push_back(code);
      usleep(5000);
    }
    EXPECT_FALSE(launcher.OpeningsPending());
    return failed;
  }

  testing::FakeClock clock_;
  testing::TempDir dir_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(OpeningChain, EachWayIsTriedUntilOneSaysItOpenedTheFile) {
  const char kTerminalEntry[] = "[Desktop Entry]\nExec=viewer --ro %f\nTerminal=true\n";
  const char kPlainEntry[] = "[Desktop Entry]\nExec=viewer %f\n";
  const struct {
    int xdg_open;  // its exit status; -1: missing
    int gio;
    int terminal;
    const char* entry;
    int code;
    std::string log;
  } cases[] = {
      {0, 0, 0, kTerminalEntry, kHandlerFound, "xdg-open /r/a.txt\n"},
      {3, 0, 0, kTerminalEntry, kHandlerFound, "xdg-open /r/a.txt\ngio open /r/a.txt\n"},
      {-1, 1, 0, kTerminalEntry, kHandlerFound,
       "gio open /r/a.txt\nx-terminal-emulator -e viewer --ro /r/a.txt\n"},
      {3, 1, 0, kPlainEntry, kHandlerLookupFailed, "xdg-open /r/a.txt\ngio open /r/a.txt\n"},
      {3, 1, 2, kTerminalEntry, kHandlerLookupFailed,
       "xdg-open /r/a.txt\ngio open /r/a.txt\nx-terminal-emulator -e viewer --ro /r/a.txt\n"},
  };
  for (const auto& c : cases) {
    // Each case starts with an empty log, and an xdg-open left by the case before must go, or the
    // -1 row would find it.
    unlink(Log().c_str());
    unlink((dir_ / "bin/xdg-open").c_str());
    if (c.xdg_open >= 0) StandIn("xdg-open", c.xdg_open);
    StandIn("gio", c.gio);
    StandIn("x-terminal-emulator", c.terminal);
    Entry(c.entry);
    auto launcher = MakeDesktopLauncher(clock_);
    // The opening is handed over at once; whether it worked shows later.
    EXPECT_EQ(
        launcher->OpenWithHandler({kHandlerFound, {"xdg-open"}, "viewer.desktop"}, "/r/a.txt"),
        kHandlerFound)
        << c.log;
    const std::vector<int> failed = Settle(*launcher);
    // OpenWithHandler has already answered kHandlerFound in every row, so a chain that runs out of
    // ways can report its failure only here, as a single code.
    EXPECT_EQ(failed, c.code == kHandlerFound ? std::vector<int>{} : std::vector<int>{c.code})
        << c.log;
    EXPECT_EQ(testing::ReadFileBytes(Log()), c.log);
  }
  // With no way to open the file at all the failure is known at once.
  unlink((dir_ / "bin/xdg-open").c_str());
  unlink((dir_ / "bin/gio").c_str());
  unlink((dir_ / "bin/x-terminal-emulator").c_str());
  auto launcher = MakeDesktopLauncher(clock_);
  EXPECT_EQ(launcher->OpenWithHandler({kHandlerFound, {"xdg-open"}, "viewer.desktop"}, "/r/a.txt"),
            kHandlerLookupFailed);
  EXPECT_FALSE(launcher->OpeningsPending());
}

// An opener that runs the viewer in the foreground is judged by the clock:
// still running two seconds after it started, it has opened the file. No
// real time passes.
TEST_F(OpeningChain, AnOpenerStillRunningHasStartedTheViewer) {
  // This opener would end with status 1 after five seconds, which would send the chain on to gio.
  // The test moves the clock past the limit long before that, so the late failure must not count.
  StandIn("xdg-open", 1, 5);
  StandIn("gio", 0);
  auto launcher = MakeDesktopLauncher(clock_);
  for (const char* file : {"/r/a.txt", "/r/b.txt"}) {
    EXPECT_EQ(launcher->OpenWithHandler({kHandlerFound, {"xdg-open"}, "viewer.desktop"}, file),
              kHandlerFound);
  }
  EXPECT_TRUE(launcher->TakeFailedOpenings().empty());
  // The limit is inclusive: at 1999 ms both openings are still pending, and at exactly 2000 ms
  // they are settled as successes.
  clock_.now += 1999;
  EXPECT_TRUE(launcher->TakeFailedOpenings().empty());
  EXPECT_TRUE(launcher->OpeningsPending());
  clock_.now += 1;
  EXPECT_TRUE(launcher->TakeFailedOpenings().empty());
  EXPECT_FALSE(launcher->OpeningsPending());
  // The fake clock does not wait for the real processes, so their lines may come late. Each line
  // has 18 characters, 36 for both files; the wait gives up after about a second.
  for (int i = 0; i < 200 && testing::ReadFileBytes(Log()).size() < 36; ++i) usleep(5000);
  const std::string log = testing::ReadFileBytes(Log());
  // The two openers run side by side and may log in either order, so each line is looked for on
  // its own.
  EXPECT_THAT(log, ::testing::HasSubstr("xdg-open /r/a.txt\n"));
  EXPECT_THAT(log, ::testing::HasSubstr("xdg-open /r/b.txt\n"));
  EXPECT_EQ(log.find("gio"), std::string::npos) << log;
}

}  // namespace
}  // namespace brenok
