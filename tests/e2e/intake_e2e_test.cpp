// The whole path without a window: a settings file in a temporary home, a
// batch process over a C file, a Java file and a refused file for each
// report target, the desktop's real handler look-up (xdg-mime, xdg-open)
// leading to a recording stand-in for the handler placed first on PATH, and
// the clipboard on a real X server without a clipboard manager.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <thread>

#include "analysis/analyser.h"
#include "foldview/collapsible_report.h"
#include "platform/spawn_posix.h"
#include "report/all_open_report.h"
#include "report/text_report.h"
#include "support/temp_dir.h"

namespace brenok {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::ReadFileBytes;
using ::testing::StartsWith;
using testing::WriteFileBytes;

// Contains tabs, a comment and the characters < & >, so the pages compared byte for byte hold more
// than plain words.
constexpr char kCSource[] =
    "#include <stdio.h>\n"
    "/* greeting */\n"
    "int main(int argc, char **argv)\n"
    "{\n"
    "\tif (argc > 1) {\n"
    "\t\tprintf(\"%s <&>\\n\", argv[1]);\n"
    "\t}\n"
    "\treturn 0;\n"
    "}\n";
constexpr char kJavaSource[] =
    "public class Hello {\n"
    "  public static void main(String[] args) {\n"
    "    for (String a : args) {\n"
    "      System.out.println(a);\n"
    "    }\n"
    "  }\n"
    "}\n";

void MakeExecutable(const std::string& path, const std::string& script) {
  WriteFileBytes(path, script);
  chmod(path.c_str(), 0755);
}

// Every variable that Home or a test changes must be listed here, since only these are saved and
// restored; one left out would leak its changed value into later tests.
constexpr const char* kEnvironment[] = {"HOME",
                                        "TMPDIR",
                                        "XDG_DATA_DIRS",
                                        "XDG_CONFIG_DIRS",
                                        "PATH",
                                        "LANG",
                                        "XDG_CONFIG_HOME",
                                        "XDG_DATA_HOME",
                                        "XDG_CURRENT_DESKTOP",
                                        "DESKTOP_SESSION",
                                        "KDE_FULL_SESSION",
                                        "GNOME_DESKTOP_SESSION_ID",
                                        "MATE_DESKTOP_SESSION_ID",
                                        "BROWSER",
                                        "WAYLAND_DISPLAY",
                                        "LC_ALL",
                                        "LC_CTYPE",
                                        "DISPLAY"};

// One temporary home with everything the batch process sees; the
// environment is restored afterwards.
class Home {
 public:
  ~Home() {
    // A variable that was absent is removed again, not set to an empty text, because programs may
    // treat the two differently. The temporary folder is deleted after this body, once the
    // environment no longer points at it.
    for (const auto& [name, value] : saved_) {
      value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    }
  }
  Home() {
    // The values are copied into strings before the first setenv, which may invalidate pointers
    // that getenv returned.
    for (const char* name : kEnvironment) {
      const char* value = std::getenv(name);
      saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    fs::create_directories(home());
    fs::create_directories(reports());
    fs::create_directories(bin());
    fs::create_directories(sources());
    fs::create_directories(root_ / "share");
    fs::create_directories(root_ / "etc");
    // The stand-in for the desktop's handler: records its arguments.
    const std::string recorder =
        "#!/bin/sh\n"
        "{ for a in \"$@\"; do printf '%s\\n' \"$a\"; done; echo ---; } >> \"$0.record\"\n";
    // One script serves under two names. It appends to a file named after itself, so each name has
    // its own record: one line per argument, then --- to end the run. A viewer opened with one
    // report writes the path and ---.
    MakeExecutable(bin() + "/brenok-viewer", recorder);
    MakeExecutable(bin() + "/brenok-browser", recorder);
    SetAssociations(true);

    setenv("HOME", home().c_str(), 1);
    setenv("TMPDIR", reports().c_str(), 1);
    setenv("XDG_DATA_DIRS", (root_ / "share").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", (root_ / "etc").c_str(), 1);
    setenv("PATH", (bin() + ":" + std::getenv("PATH")).c_str(), 1);
    setenv("LANG", "C.UTF-8", 1);
    // Left set, XDG_CONFIG_HOME and XDG_DATA_HOME would lead away from the .config and
    // .local/share folders of the temporary home, and LC_ALL or LC_CTYPE would override LANG.
    for (const char* name :
         {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION",
          "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID", "MATE_DESKTOP_SESSION_ID", "BROWSER",
          "WAYLAND_DISPLAY", "LC_ALL", "LC_CTYPE"}) {
      unsetenv(name);
    }
    // No desktop is named: the handler is opened through gio, which follows
    // the associations of the temporary home.
    setenv("DISPLAY", ":4242", 1);
  }

  std::string home() const { return (root_ / "home").string(); }
  std::string bin() const { return (root_ / "bin").string(); }
  std::string reports() const { return (root_ / "tmp dir").string(); }  // a blank in the path
  std::string sources() const { return (root_ / "my sources").string(); }
  std::string settings() const { return home() + "/.config/brenok/BRENOKIE.ini"; }

  // The viewer opens HTML pages, and text files when `text_too`.
  void SetAssociations(bool text_too) {
    // The desktop entry and mimeapps.list must agree. If text/plain stayed in either one, a
    // look-up could still find the viewer when text_too is false. Both files are rewritten whole,
    // so a later call replaces the earlier choice.
    fs::create_directories(home() + "/.local/share/applications");
    WriteFileBytes(home() + "/.local/share/applications/brenok-viewer.desktop",
                   std::string("[Desktop Entry]\nType=Application\nName=Viewer\n"
                               "Exec=brenok-viewer %f\nMimeType=text/html;") +
                       (text_too ? "text/plain;" : "") + "\n");
    fs::create_directories(home() + "/.config");
    WriteFileBytes(home() + "/.config/mimeapps.list",
                   std::string("[Default Applications]\ntext/html=brenok-viewer.desktop\n") +
                       (text_too ? "text/plain=brenok-viewer.desktop\n" : ""));
  }

  std::string Source(const std::string& name, const std::string& text) {
    WriteFileBytes(sources() + "/" + name, text);
    return sources() + "/" + name;
  }

  // Runs a batch process; its messages, one per entry.
  std::vector<std::string> RunBatch(const std::vector<std::string>& args) {
    // The arguments go over as a list and not as a shell line, so paths with blanks need no
    // quoting.
    std::vector<std::string> argv{BRENOK_BATCH_RUNNER};
    argv.insert(argv.end(), args.begin(), args.end());
    RunResult run = RunProgram(argv, std::nullopt, true);
    EXPECT_TRUE(run.started);
    // The runner returns 0 even when it refused a file, so refusals have to be read from the
    // messages.
    EXPECT_EQ(run.exit_code, 0);
    std::vector<std::string> messages;
    size_t at = 0;
    // A message may hold line ends of its own; each starts with the marker.
    while ((at = run.output.find("MESSAGE:", at)) != std::string::npos) {
      // A message ends only where a line feed is followed by the next marker; 8 is the length of
      // the marker. "MESSAGE:a", "b", "MESSAGE:c" on three lines give two entries, "a\nb" and "c".
      size_t next = run.output.find("\nMESSAGE:", at);
      size_t end = next == std::string::npos ? run.output.size() : next;
      std::string text = run.output.substr(at + 8, end - at - 8);
      // The last message runs to the end of the output and so still carries the line feed that the
      // runner printed after it.
      if (!text.empty() && text.back() == '\n') text.pop_back();
      messages.push_back(text);
      at = end;
    }
    return messages;
  }

  // The argument lists a recorder received, waiting until `count` arrived
  // (the handler is started without waiting for it).
  std::vector<std::vector<std::string>> Recorded(const std::string& recorder, size_t count) {
    std::vector<std::vector<std::string>> runs;
    // Waits for at most 200 * 50 ms = 10 seconds and then returns what there is, leaving the
    // caller's size check to fail.
    for (int attempt = 0; attempt < 200; ++attempt) {
      // Each attempt parses the whole record afresh, so the runs of the previous attempt must go
      // or they would be counted twice.
      runs.clear();
      std::string text = ReadFileBytes(bin() + "/" + recorder + ".record");
      std::vector<std::string> args;
      size_t start = 0;
      for (size_t lf; (lf = text.find('\n', start)) != std::string::npos; start = lf + 1) {
        std::string line = text.substr(start, lf - start);
        // A run counts only once its closing --- has arrived, so a half-written record is not
        // taken for a complete one. An argument that is itself --- would be read as the end of a
        // run.
        if (line == "---") {
          runs.push_back(args);
          args.clear();
        } else {
          args.push_back(line);
        }
      }
      // With a count of 0 the first look is enough: the result then says only that nothing has
      // been recorded so far.
      if (runs.size() >= count) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return runs;
  }

  // A set makes the comparison independent of the order in which the folder is listed.
  std::set<std::string> ReportFolderNames() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(reports())) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
  testing::TempDir dir_;
  // Built from dir_, so it must stay declared after it.
  fs::path root_ = dir_.path();
};

// The pages the writer of `out` makes for `source`, rendered in memory with
// the page path the batch process used.
class FixedPlace final : public ReportPlace {
 public:
  explicit FixedPlace(std::string path) : path_(std::move(path)) {}
  // Each call gives the same path and appends to the same bytes, so the place suits reports of a
  // single page; several pages would run together.
  Page CreatePage(std::string_view, PageRole) override {
    return {path_, std::make_unique<Into>(bytes)};
  }
  std::string FileNameOf(const std::string& path) const override {
    // Without a slash the search gives npos, and npos + 1 wraps to 0, so the whole text is
    // returned as the name.
    return path.substr(path.find_last_of('/') + 1);
  }
  // The page exists only in memory, so there is nothing to open.
  void OpenReport(const std::string&, bool) override {}
  std::string bytes;

 private:
  // Appends to the place's bytes, which outlive the page.
  class Into final : public WritableFile {
   public:
    explicit Into(std::string& bytes) : bytes_(bytes) {}
    bool Write(std::string_view bytes) override {
      bytes_.append(bytes);
      return true;
    }
    bool Close() override { return true; }

   private:
    std::string& bytes_;
  };
  std::string path_;
};

// Analyses the source again in the test's own process and renders it with the program's own
// writers. A match therefore shows that the batch process passed settings, code page and path
// through correctly, not that the writers' layout is right.
std::string ExpectedPage(OutputTarget out, const std::string& source, const std::string& page,
                         const std::string& code_page_name) {
  Options options;
  // All other options keep their defaults, so the settings file of the run being compared may set
  // nothing else that alters the page.
  options.Out = out;
  // Must be the name given in the run's settings; the empty name asks for the default.
  auto code_page = CodePage::OpenOrDefault(code_page_name);
  NullFeedback feedback;
  AnalysisResult result;
  EXPECT_EQ(AnalyseSourceFile(*MakeSystemFileSystem(), source, PlainFor(out), options, *code_page,
                              feedback, result),
            AnalysisOutcome::kAnalysed);
  FixedPlace place(page);
  switch (out) {
    case OutputTarget::TEXT:
      EXPECT_TRUE(WriteTextReport(result, source, options, place, *code_page, feedback));
      break;
    case OutputTarget::WWW:
      EXPECT_TRUE(WriteAllOpenReport(result, source, options, place, *code_page, feedback));
      break;
    case OutputTarget::WWWX:
      EXPECT_TRUE(WriteCollapsibleReport(result, source, options, place, *code_page, feedback));
      break;
    case OutputTarget::CLIP:
      // The clipboard text is returned directly and never passes through the place, so the page
      // path does not matter for this target.
      return ClipboardReportText(result, source, options, feedback);
  }
  return place.bytes;
}

struct TargetCase {
  // Written after Out= in the settings file; it must name the same target as `out`, from which the
  // expected page is rendered.
  const char* keyword;
  OutputTarget out;
  const char* code_page;
  const char* extension;
};

TEST(IntakeEndToEnd, EachFileTargetFromSettingsToTheOpenedReport) {
  const TargetCase cases[] = {
      {"TEXT", OutputTarget::TEXT, "CP932", ".txt"},
      {"WWW", OutputTarget::WWW, "", ".htm"},
      {"WWWX", OutputTarget::WWWX, "", ".htm"},
  };
  for (const TargetCase& c : cases) {
    SCOPED_TRACE(c.keyword);
    // A new home for each case, so that records, reports and settings of the previous target
    // cannot satisfy the checks.
    Home home;
    fs::create_directories(home.home() + "/.config/brenok");
    WriteFileBytes(home.settings(),
                   std::string("[Option]\nOut=") + c.keyword + "\nCodePage=" + c.code_page + "\n");
    const std::string c_file = home.Source("hello.c", kCSource);
    const std::string java_file = home.Source("Hello.java", kJavaSource);
    const std::string refused = home.Source("notes.txt", "not a source\n");

    // The refused file stands between the two accepted ones, so the batch has to go on after
    // refusing it.
    EXPECT_THAT(home.RunBatch({c_file, refused, java_file}),
                ElementsAre("登録されていない拡張子のファイルは処理できません。\n" + refused));
    // The first start wrote the extension lists beside the hand-written keys.
    EXPECT_EQ(ReadFileBytes(home.settings()), std::string("[Option]\nOut=") + c.keyword +
                                                  "\nCodePage=" + c.code_page +
                                                  "\n[Extension]\nC=C,CPP\nJAVA=JAVA\n");

    // The handler got one argument, the report's path, for each source in order.
    auto runs = home.Recorded("brenok-viewer", 2);
    ASSERT_EQ(runs.size(), 2u);
    const std::vector<std::string> sources{c_file, java_file};
    std::set<std::string> report_names;
    for (size_t i = 0; i < 2; ++i) {
      ASSERT_EQ(runs[i].size(), 1u);
      const std::string& page = runs[i][0];
      EXPECT_THAT(page, StartsWith(home.reports() + "/~ks"));
      EXPECT_THAT(page, ::testing::EndsWith(c.extension));
      struct stat st;
      ASSERT_EQ(stat(page.c_str(), &st), 0);
      // The mask drops the file type bits. Only the owner may read or write a report, since it
      // repeats the source text.
      EXPECT_EQ(st.st_mode & 0777, 0600u);
      // The path is the one the handler received, because a page may contain its own path or name.
      EXPECT_EQ(ReadFileBytes(page), ExpectedPage(c.out, sources[i], page, c.code_page));
      report_names.insert(fs::path(page).filename().string());
    }
    if (c.out == OutputTarget::TEXT) {
      // "【ファイル名】" in Shift_JIS, as the settings asked.
      EXPECT_THAT(ReadFileBytes(runs[0][0]), StartsWith("\x81\x79\x83\x74\x83\x40\x83\x43"));
    }
    // The folder may hold the two opened reports and nothing else, so a stray temporary file would
    // fail here.
    EXPECT_EQ(home.ReportFolderNames(), report_names);

    // The normal closing removes exactly the report files.
    WriteFileBytes(home.reports() + "/~ks12.TMP", "");
    WriteFileBytes(home.reports() + "/ks12.htm", "");
    WriteFileBytes(home.reports() + "/~ks12.html", "");
    // Another process wrote the reports, so the closing has to recognise them by name. The three
    // added files each miss the pattern in one place: the extension TMP, no leading tilde, and
    // html instead of htm.
    EXPECT_TRUE(home.RunBatch({"--close"}).empty());
    EXPECT_EQ(home.ReportFolderNames(),
              (std::set<std::string>{"~ks12.TMP", "ks12.htm", "~ks12.html"}));
    EXPECT_THAT(ReadFileBytes(home.settings()), HasSubstr(std::string("Out=") + c.keyword + "\n"));
  }
}

TEST(IntakeEndToEnd, PageSetGoesToTheConfiguredBrowser) {
  Home home;
  fs::create_directories(home.home() + "/.config/brenok");
  const std::string browser = home.bin() + "/brenok-browser";
  WriteFileBytes(home.settings(), "[Option]\nOut=WWWX\nFrame=TRUE\nIEPath=" + browser + "\n");
  const std::string c_file = home.Source("hello.c", kCSource);
  EXPECT_TRUE(home.RunBatch({c_file}).empty());
  // The browser is named by its full path in the settings, so this run does not depend on the
  // associations.
  auto runs = home.Recorded("brenok-browser", 1);
  ASSERT_EQ(runs.size(), 1u);
  // Only the frameset is handed over; the browser is expected to reach the other pages through it.
  ASSERT_EQ(runs[0].size(), 1u);
  const std::string frameset = ReadFileBytes(runs[0][0]);
  EXPECT_THAT(frameset, HasSubstr("<FRAMESET"));
  // The frameset names its two other pages, which are there.
  auto names = home.ReportFolderNames();
  EXPECT_EQ(names.size(), 3u);
  for (const std::string& name : names) {
    // The frameset's own name is passed over, which leaves the other two of the three files to be
    // looked for.
    if (home.reports() + "/" + name != runs[0][0]) {
      EXPECT_THAT(frameset, HasSubstr(name));
    }
  }
  // This looks once without waiting; by now the browser's run has been recorded, so the report has
  // already gone to its handler.
  EXPECT_TRUE(home.Recorded("brenok-viewer", 0).empty());
}

TEST(IntakeEndToEnd, NoAssociationAndUnreadableFiles) {
  Home home;
  // Home's constructor has registered the viewer for text as well, so this call has to come after
  // it and before the batch.
  home.SetAssociations(false);  // nothing opens text files
  const std::string c_file = home.Source("hello.c", kCSource);
  const std::vector<std::string> messages = home.RunBatch({c_file, home.sources() + "/missing.c"});
  const auto written = home.ReportFolderNames();
  // The assertion also guards the use of the first name in the expected message below.
  ASSERT_EQ(written.size(), 1u);  // written, just not opened: named below the message
  EXPECT_THAT(
      messages,
      ElementsAre("関連付けが指定されていません。\n" + home.reports() + "/" + *written.begin(),
                  "読み込めないファイルがありました。\n" + home.sources() + "/missing.c"));

  // The clipboard target takes one file; three give only that message.
  WriteFileBytes(home.settings(), "[Option]\nOut=CLIP\n");
  EXPECT_THAT(home.RunBatch({c_file, c_file, c_file}),
              ElementsAre("クリップボード出力時にはファイルは１つしか指定できません。"));
}

// An X server of this test's own, without any clipboard manager.
class XServer {
 public:
  XServer() {
    const std::string display_file = dir_ / "display";
    // Xvfb picks a free display itself and writes its number to descriptor 3, which the shell
    // directs into the file passed as $1. With exec the server takes the shell's place, so pid_ is
    // the server's own and the signal in the destructor reaches it.
    const std::string command =
        "exec Xvfb -displayfd 3 -nolisten tcp -screen 0 320x240x24 3>\"$1\"";
    SpawnOptions options;
    pid_ = SpawnProgram({"sh", "-c", command, "sh", display_file}, options);
    for (int attempt = 0; pid_ > 0 && attempt < 200; ++attempt) {
      std::string text = ReadFileBytes(display_file);
      // The line feed shows that the number was written whole: "7" alone is not taken yet, while
      // "7" with its line feed gives ":7".
      if (!text.empty() && text.back() == '\n') {
        display_ = ":" + text.substr(0, text.size() - 1);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  ~XServer() {
    // The check matters because kill with -1 would signal every process the user may signal.
    // Waiting afterwards collects the ended server before its folder is deleted.
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  // Empty when the server did not start or gave no number in time, which the test must check
  // before using it.
  const std::string& display() const { return display_; }

 private:
  testing::TempDir dir_;
  pid_t pid_ = -1;
  std::string display_;
};

TEST(IntakeEndToEnd, ClipboardReportOutlivesTheBatchProcess) {
  ASSERT_NE(FindProgram("Xvfb"), "") << "Xvfb is needed (scripts/packages.txt)";
  ASSERT_NE(FindProgram("xclip"), "") << "xclip is needed (scripts/packages.txt)";
  Home home;
  XServer x;
  ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
  // Has to follow the building of Home, whose constructor sets DISPLAY to another value.
  setenv("DISPLAY", x.display().c_str(), 1);
  fs::create_directories(home.home() + "/.config/brenok");
  WriteFileBytes(home.settings(), "[Option]\nOut=CLIP\n");
  const std::string c_file = home.Source("hello.c", kCSource);

  // The batch process has ended when this returns.
  EXPECT_TRUE(home.RunBatch({c_file}).empty());
  for (const std::string& name : home.ReportFolderNames()) {
    EXPECT_THAT(name, ::testing::Not(StartsWith("~ks")));  // no report file
  }

  // The batch process is gone by now, so the text can only come from something that still holds
  // the selection, and no clipboard manager runs on this server to do that.
  RunResult paste = RunProgram({"xclip", "-selection", "clipboard", "-o"}, std::nullopt, true);
  ASSERT_TRUE(paste.started);
  EXPECT_EQ(paste.exit_code, 0);
  const std::string expected = ExpectedPage(OutputTarget::CLIP, c_file, "", "");
  EXPECT_THAT(expected, StartsWith("【ファイル名】" + c_file + "\r\n"));
  EXPECT_EQ(paste.output, expected);
}

TEST(IntakeEndToEnd, NoClipboardIsSaidOnStandardError) {
  Home home;
  // Home has already removed WAYLAND_DISPLAY, so without DISPLAY no display is named at all.
  unsetenv("DISPLAY");
  fs::create_directories(home.home() + "/.config/brenok");
  WriteFileBytes(home.settings(), "[Option]\nOut=CLIP\n");
  const std::string c_file = home.Source("hello.c", kCSource);
  // The shell joins standard error to the output that is read back. The runner and the source
  // arrive as $0 and $1, quoted because the source's folder has a blank in its name.
  RunResult run = RunProgram({"sh", "-c", "\"$0\" \"$1\" 2>&1", BRENOK_BATCH_RUNNER, c_file},
                             std::nullopt, true);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_THAT(run.output, HasSubstr("no clipboard can be reached"));
  // The runner prints this marker for each message box, so its absence shows that the failure was
  // told on standard error alone.
  EXPECT_THAT(run.output, ::testing::Not(HasSubstr("MESSAGE:")));
}

}  // namespace
}  // namespace brenok
