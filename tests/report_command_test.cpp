#include "cli/report_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/code_page.h"
#include "support/command_run.h"
#include "support/platform_fakes.h"
#include "support/temp_dir.h"

namespace brenok {
namespace {

using testing::CommandRun;
using testing::ReadFileBytes;
using testing::RunCommand;
using testing::TempDir;
using testing::WriteFileBytes;

const std::string kFixture = BRENOK_TEST_DATA_DIR "/reports/nesting.c";

std::string Start(const std::string& text, const std::string& expected) {
  return text.substr(0, expected.size());
}

TEST(ReportCommand, WritesSinglePageFormsToStandardOutput) {
  const CommandRun text = RunCommand({"--encoding=UTF-8", kFixture});
  EXPECT_EQ(text.status, kExitSuccess);
  EXPECT_EQ(text.err, "");
  const std::string head = "【ファイル名】\r\n" + kFixture + "\r\n\r\n\r\n\r\n【関数一覧】\r\n";
  EXPECT_EQ(Start(text.out, head), head);
  EXPECT_NE(text.out.find("\r\n【ソース】\r\n 00001:00     #include <stdio.h>\r\n"),
            std::string::npos);
  EXPECT_EQ(text.out.substr(text.out.size() - 8), "---}\r\n\r\n");

  // In Shift_JIS, "【ファイル名】" is 81 79 83 74 ... 81 7A.
  const CommandRun sjis = RunCommand({"--encoding", "CP932", kFixture});
  EXPECT_EQ(sjis.out.substr(0, 16), "\x81\x79\x83\x74\x83\x40\x83\x43\x83\x8B\x96\xBC\x81\x7A\r\n");

  const CommandRun clip = RunCommand({"--target", "clip", "--sort", "--encoding=UTF-8", kFixture});
  const std::string clip_head =
      "【ファイル名】" + kFixture + "\r\n\r\n\r\n【関数一覧】\r\nstatic int  count_down\r\n";
  EXPECT_EQ(Start(clip.out, clip_head), clip_head);

  // A page on standard output links into itself, whatever it is called.
  const CommandRun www = RunCommand({"--target=www", "--encoding=UTF-8", kFixture});
  EXPECT_EQ(www.status, kExitSuccess);
  EXPECT_NE(www.out.find("<a href='#1count_down' >static int  count_down</a>\r\n"),
            std::string::npos);
  EXPECT_NE(RunCommand({"--target=wwwx", kFixture}).out.find("<a href='#2main' >"),
            std::string::npos);
}

TEST(ReportCommand, ReportsTheGoodFilesAndNamesTheOthers) {
  TempDir folder;
  const std::filesystem::path root(folder.path());
  std::filesystem::create_directories(root / "a");
  std::filesystem::create_directories(root / "b");
  WriteFileBytes(folder / "a/x.c", ReadFileBytes(kFixture));
  WriteFileBytes(folder / "b/x.c", "int f() {\n}\n");
  const std::string out = folder / "out";
  const CommandRun run = RunCommand(
      {"--output", out, folder / "a/x.c", "notes.txt", folder / "gone.c", folder / "b/x.c", "y.h"});
  EXPECT_EQ(run.status, kExitSomeFilesFailed);
  // Messages are in the system's code page.
  // The reason of a failure as it happens; the lists after the batch, the
  // refused files with the endings taken and how to name others.
  EXPECT_EQ(run.err, CodePage::OpenOrDefault("")->Encoded(
                         "brenok-report: cannot read " + (folder / "gone.c") +
                         ": No such file or directory\n"
                         "brenok-report: cannot read y.h: No such file or directory\n"
                         "brenok-report: 登録されていない拡張子のファイルは処理できません。\n"
                         "notes.txt\n"
                         "brenok-report: files are taken by their endings (C/C++ "
                         ".C,.H,.CC,.CPP,.CXX,.HH,.HPP,.HXX, Java .JAVA); name others with "
                         "--c-ext LIST or --java-ext LIST\n"
                         "brenok-report: 読み込めないファイルがありました。\n" +
                         (folder / "gone.c") + "\ny.h\n"));
  // Both files named x.c are reported, neither over the other; the paths
  // of the reports are printed.
  const std::filesystem::path first = root / "out" / "x.c.txt";
  const std::filesystem::path second = root / "out" / "x.c-2.txt";
  EXPECT_NE(ReadFileBytes(first.string()).find("count_down"), std::string::npos);
  EXPECT_NE(ReadFileBytes(second.string()).find("int  f\r\n"), std::string::npos);
  EXPECT_EQ(run.out,
            first.string() + testing::kUserLineEnd + second.string() + testing::kUserLineEnd);

  // The folder is made when it does not exist; a folder that cannot be
  // made ends the run.
  WriteFileBytes(folder / "file", "");
  const CommandRun blocked = RunCommand({"--output", folder / "file/sub", kFixture});
  EXPECT_EQ(blocked.status, kExitSomeFilesFailed);
  EXPECT_NE(blocked.err.find("cannot make the folder " + (folder / "file/sub") + ": "),
            std::string::npos);
}

// On the real disk: the same files reported again into the same folder
// replace the pages they got there, and only those; a file the user put
// under a page's name stays, and its report keeps the next free name.
TEST(ReportCommand, ReportsWrittenAgainReplaceTheirOwnPages) {
  TempDir folder;
  const std::filesystem::path root(folder.path());
  std::filesystem::create_directories(root / "b");
  std::filesystem::create_directories(root / "out");
  WriteFileBytes(folder / "x.c", ReadFileBytes(kFixture));
  WriteFileBytes(folder / "b/x.c", "int f() {\n}\n");
  WriteFileBytes(folder / "out/b.c.htm", "the user's");
  WriteFileBytes(folder / "b.c", "int g() {\n}\n");
  const std::string out = folder / "out";
  const std::vector<std::string> args = {"-t",           "wwwx",           "--output",    out,
                                         folder / "x.c", folder / "b/x.c", folder / "b.c"};
  const CommandRun first = RunCommand(args);
  EXPECT_EQ(first.status, kExitSuccess) << first.err;
  const std::filesystem::path x = root / "out" / "x.c.htm";
  const std::string end = testing::kUserLineEnd;
  EXPECT_EQ(first.out, x.string() + end + (root / "out" / "x.c-2.htm").string() + end +
                           (root / "out" / "b.c-2.htm").string() + end);
  WriteFileBytes(folder / "x.c", "int changed() {\n}\n");
  const CommandRun again = RunCommand(args);
  EXPECT_EQ(again.status, kExitSuccess) << again.err;
  EXPECT_EQ(again.out, first.out);
  EXPECT_NE(ReadFileBytes(x.string()).find("changed"), std::string::npos);
  EXPECT_EQ(ReadFileBytes(folder / "out/b.c.htm"), "the user's");
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(root / "out")) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".brenok-pages", "b.c-2.htm", "b.c.htm", "x.c-2.htm",
                                             "x.c.htm"}));
}

// A file whose report would pass the size limit gets no report: the reason
// is told, and the file is listed after the batch with the unreadable ones;
// the other files are reported as usual.
TEST(ReportCommand, AFileWhoseReportWouldBeTooLargeIsNamedWithItsReason) {
  TempDir folder;
  std::string deep;
  for (int i = 0; i < 300; ++i) deep += "{\n";
  WriteFileBytes(folder / "deep.c", deep);
  WriteFileBytes(folder / "small.c", "int f() {\n}\n");
  const std::string out = folder / "out";
  const CommandRun run = RunCommand({"--output", out, folder / "deep.c", folder / "small.c"}, false,
                                    false, nullptr, nullptr, "", 100000);
  EXPECT_EQ(run.status, kExitSomeFilesFailed);
  EXPECT_EQ(run.err, CodePage::OpenOrDefault("")->Encoded(
                         "brenok-report: cannot report " + (folder / "deep.c") +
                         ": report too large\n"
                         "brenok-report: 読み込めないファイルがありました。\n" +
                         (folder / "deep.c") + "\n"));
  // Printed as the folder's full path ("\\" between the parts on Windows).
  EXPECT_EQ(run.out, std::filesystem::path(folder / "out/small.c.txt").lexically_normal().string() +
                         testing::kUserLineEnd);
  EXPECT_FALSE(std::filesystem::exists(folder / "out/deep.c.txt"));
  // The same file is reported under the ordinary limit.
  EXPECT_EQ(RunCommand({"--output", out, folder / "deep.c"}).status, kExitSuccess);
}

TEST(ReportCommand, WritesAPageSetWhoseLinksAndFramesFitItsFolder) {
  // The pages name each other relatively and percent-encoded, so the folder
  // can be moved and opened from a path with "#", "%", "?" or blanks.
  // Paths are UTF-8 strings, as the program takes them on every system.
  TempDir folder;
  std::filesystem::create_directories(std::filesystem::path(folder.path()) / "src#1");
  const std::string source = folder / "src#1/\xE6\x97\xA5 x.c";
  WriteFileBytes(source, ReadFileBytes(kFixture));
  for (const char* target : {"www", "wwwx"}) {
    SCOPED_TRACE(target);
#ifdef _WIN32
    const std::string specials = "%# ";  // Windows names cannot hold "?"
#else
    const std::string specials = "%?# ";
#endif
    const std::string set = folder / ("set " + specials + target);
    for (const std::string& path : {kFixture, source}) {
      const CommandRun run = RunCommand({"--frame", "--target", target, "--output", set, path});
      EXPECT_EQ(run.status, kExitSuccess) << run.err;
    }
    const std::string frameset = ReadFileBytes(set + "/nesting.c.htm");
    EXPECT_NE(frameset.find("<FRAME SRC=\"nesting.c.index.htm\" NAME=\"menu\""), std::string::npos);
    EXPECT_NE(frameset.find("<FRAME SRC=\"nesting.c.source.htm\" NAME=\"main\">"),
              std::string::npos);
    EXPECT_NE(ReadFileBytes(set + "/nesting.c.index.htm")
                  .find("<a href='nesting.c.source.htm#2main' target='main'>"),
              std::string::npos);
    EXPECT_NE(ReadFileBytes(set + "/nesting.c.source.htm").find("<a name='2main'></a>"),
              std::string::npos);

    const std::string encoded = "%E6%97%A5%20x.c";
    const std::string moved = ReadFileBytes(set + "/\xE6\x97\xA5 x.c.htm");
    EXPECT_NE(moved.find("<FRAME SRC=\"" + encoded + ".index.htm\" NAME=\"menu\""),
              std::string::npos);
    EXPECT_NE(moved.find("<FRAME SRC=\"" + encoded + ".source.htm\" NAME=\"main\">"),
              std::string::npos);
    EXPECT_NE(ReadFileBytes(set + "/\xE6\x97\xA5 x.c.index.htm")
                  .find("<a href='" + encoded + ".source.htm#2main' target='main'>"),
              std::string::npos);
  }
}

TEST(ReportCommand, WrongUsageExitsWithTwoAndAHint) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{},
                                             {"--target", "pdf", kFixture},
                                             {"--encoding", "NO-SUCH-CODE-PAGE", kFixture},
                                             {"--frame", "--target", "www", kFixture}}) {
    const CommandRun run = RunCommand(args);
    EXPECT_EQ(run.status, kExitUsage);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("\nTry 'brenok-report --help'.\n"), std::string::npos) << run.err;
  }
  const CommandRun version = RunCommand({"--version"});
  EXPECT_EQ(version.status, kExitSuccess);
  EXPECT_EQ(version.out, std::string("brenok-report 1.4.2") + testing::kUserLineEnd);
  EXPECT_EQ(RunCommand({"--help"}).out.substr(0, 43),
            "Usage: brenok-report [options] FILE|FOLDER.");
}

// A source that does not decode is still reported, with one warning, and
// the status stays 0; "auto" reads each source in the code page it is in.
TEST(ReportCommand, TellsOfBytesThatDoNotDecode) {
  TempDir folder;
  const std::string sjis = folder / "sjis.c";
  const std::string broken = folder / "broken.c";
  const std::string plain = folder / "plain.c";
  WriteFileBytes(sjis, "int \x93\xFA\x96\x7B(void) {\n}\n");  // 日本 in Shift_JIS
  WriteFileBytes(broken, "int f(void) {\n// \xFF\xFF\n}\n");
  WriteFileBytes(plain, "int g(void) {\n}\n");
  const std::vector<std::string> files = {sjis, broken, plain};
  const auto args = [&](const std::string& encoding) {
    std::vector<std::string> all = {"--encoding", encoding, "--output", folder / encoding};
    all.insert(all.end(), files.begin(), files.end());
    return all;
  };

  const CommandRun utf8 = RunCommand(args("UTF-8"));
  EXPECT_EQ(utf8.status, kExitSuccess);
  EXPECT_EQ(utf8.err, "brenok-report: " + sjis +
                          ": 3 bytes do not decode in UTF-8; try --encoding CP932\n"
                          "brenok-report: " +
                          broken + ": 2 bytes do not decode in UTF-8\n");
  EXPECT_EQ(std::count(utf8.out.begin(), utf8.out.end(), '\n'), 3) << utf8.out;

  const CommandRun automatic = RunCommand(args("auto"));
  EXPECT_EQ(automatic.status, kExitSuccess);
  EXPECT_EQ(automatic.err, "brenok-report: " + broken + ": 2 bytes do not decode in " +
                               SystemCodePageName() + "\n");
  // Reports are written in the system's code page.
  const std::string report =
      ReadFileBytes((std::filesystem::path(folder.path()) / "auto" / "sjis.c.txt").string());
  EXPECT_NE(report.find(CodePage::OpenOrDefault("")->Encoded("int  \xE6\x97\xA5\xE6\x9C\xAC")),
            std::string::npos)
      << report;

  // A code page that writes ASCII otherwise is refused as wrong usage.
  for (const char* encoding : {"UTF-16", "UTF-7"}) {
    const CommandRun refused = RunCommand({"--encoding", encoding, plain});
    EXPECT_EQ(refused.status, kExitUsage);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(Start(refused.err,
                    std::string("brenok-report: the encoding '") + encoding + "' cannot be used: "),
              std::string("brenok-report: the encoding '") + encoding + "' cannot be used: ");
  }
}

TEST(ReportCommand, ShowsProgressOnlyOnATerminal) {
  TempDir folder;
  const std::vector<std::string> args = {"--output", folder / "out", kFixture, kFixture};
  const CommandRun terminal = RunCommand(args, true);
  EXPECT_EQ(terminal.status, kExitSuccess);
  EXPECT_NE(terminal.err.find("\r1/2 files, 25 lines; file 2: reading 0%\033[K"), std::string::npos)
      << terminal.err;
  EXPECT_EQ(terminal.err.substr(terminal.err.size() - 4), "\r\033[K");
  EXPECT_EQ(RunCommand(args, false).err, "");
  // Reports on the terminal itself are not interleaved with progress.
  EXPECT_EQ(RunCommand({kFixture, kFixture}, true, true).err, "");
}

TEST(ReportCommand, AReportThatCannotBeWrittenWholeLeavesNothingBehind) {
  for (const char* target : {"text", "www", "wwwx"}) {
    for (bool frame : {false, true}) {
      if (frame && target == std::string("text")) continue;  // no page set
      SCOPED_TRACE(std::string(target) + (frame ? " frame" : ""));
      testing::FakeFileSystem files;
      files.Put(kFixture, testing::ReadFileBytes(kFixture));
      files.Put("/out/nesting.c.txt", "someone else's");
      files.free_bytes = 200;  // a full disk
      std::vector<std::string> args = {"--target", target, "--output", "/out", kFixture};
      if (frame) args.push_back("--frame");
      const CommandRun run = RunCommand(args, false, false, &files);
      EXPECT_EQ(run.status, kExitSomeFilesFailed);
      EXPECT_EQ(run.out, "");  // not announced
      // Only the pages of this run are removed.
      ASSERT_EQ(files.files.size(), 2u);
      EXPECT_EQ(files.files.at("/out/nesting.c.txt").bytes, "someone else's");
      EXPECT_NE(run.err.find("could not write the report of:\n" + kFixture + "\n"),
                std::string::npos)
          << run.err;
      EXPECT_EQ(run.err.find("brenok-report: cannot write /out/nesting.c"), 0u) << run.err;
      EXPECT_NE(run.err.find(": No space left on device\n"), std::string::npos) << run.err;
    }
  }
}

TEST(ReportCommand, PrintedPathsShowTheirControlCharacters) {
  TempDir folder;
  const std::string evil = folder / "evil\x1b]2;TITLE\a.c";
  const CommandRun run = RunCommand({evil, "two\nlines.txt"});
  EXPECT_EQ(run.status, kExitSomeFilesFailed);
  EXPECT_NE(run.err.find("\ntwo\\nlines.txt\n"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("/evil\\e]2;TITLE\\a.c\n"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find('\x1b'), std::string::npos);

#ifndef _WIN32  // Windows names hold no control characters
  // The folder part of an announced report path is written out the same way.
  const std::string out = folder / "out\tdir";
  const CommandRun reported = RunCommand({"--output", out, kFixture});
  EXPECT_EQ(reported.status, kExitSuccess) << reported.err;
  EXPECT_NE(reported.out.find("out\\tdir"), std::string::npos) << reported.out;
#endif
}

#ifndef _WIN32
TEST(ReportCommand, AFailedWriteToStandardOutputIsAFailure) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--help"}, {"--version"}, {kFixture}, {"--target=clip", kFixture}}) {
    const CommandRun run = RunCommand(args, false, false, nullptr, std::fopen("/dev/full", "w"));
    EXPECT_EQ(run.status, kExitSomeFilesFailed) << args[0];
    EXPECT_EQ(run.err.find("brenok-report: cannot write to standard output"), 0u) << run.err;
  }
  // With the reason when the text fails at the end.
  const CommandRun help =
      RunCommand({"--help"}, false, false, nullptr, std::fopen("/dev/full", "w"));
  EXPECT_EQ(help.err, "brenok-report: cannot write to standard output: No space left on device\n");
}
#endif

TEST(ReportCommand, ReadsOneSourceFromStandardInput) {
  const std::string java = "class A {\n  void f() {\n  }\n}\n";
  const CommandRun plain = RunCommand({"--analysis", "classic", "--encoding=UTF-8", "-"}, false,
                                      false, nullptr, nullptr, java);
  EXPECT_EQ(plain.status, kExitSuccess) << plain.err;
  EXPECT_EQ(Start(plain.out, "【ファイル名】\r\n-\r\n"), "【ファイル名】\r\n-\r\n");
  // Read as C by default, where "void f()" inside a class is no function of
  // the classic index; as Java with --lang java.
  const CommandRun as_java = RunCommand({"--analysis", "classic", "--encoding=UTF-8", "--lang",
                                         "java", "--name", "A.java", "-t", "clip", "-"},
                                        false, false, nullptr, nullptr, java);
  EXPECT_EQ(Start(as_java.out, "【ファイル名】A.java\r\n\r\n\r\n【関数一覧】\r\n--void  f\r\n"),
            "【ファイル名】A.java\r\n\r\n\r\n【関数一覧】\r\n--void  f\r\n");
  EXPECT_EQ(plain.out.find("--void  f"), std::string::npos);

  // A source larger than a report may be is refused at the limit.
  const CommandRun large =
      RunCommand({"-"}, false, false, nullptr, nullptr, std::string(5000, 'x'), 4999);
  EXPECT_EQ(large.status, kExitSomeFilesFailed);
  EXPECT_EQ(large.out, "");
  EXPECT_NE(large.err.find(": report too large\n"), std::string::npos) << large.err;

  // A folder without --output is a usage error.
  TempDir folder;
  const CommandRun dir = RunCommand({folder.path()});
  EXPECT_EQ(dir.status, kExitUsage);
}

TEST(ReportCommand, EveryFailureNamesThePathAndTheReason) {
  testing::FakeFileSystem files;
  files.Put(kFixture, ReadFileBytes(kFixture));
  files.Put("/work/taken", "");
  const CommandRun not_a_folder = RunCommand({"-o", "taken", kFixture}, false, false, &files);
  EXPECT_EQ(not_a_folder.err, "brenok-report: cannot make the folder taken: File exists\n");

  files.read_only_folders.insert("/work/ro");
  files.folders.insert("/work/ro");
  const CommandRun read_only = RunCommand({"-o", "ro", kFixture}, false, false, &files);
  EXPECT_EQ(read_only.status, kExitSomeFilesFailed);
  EXPECT_EQ(read_only.err.find("brenok-report: cannot create /work/ro/nesting.c.txt: Permission "
                               "denied\n"),
            0u)
      << read_only.err;

  // A project report's page that cannot be written is named with the
  // reason, and so is the project page; the list follows.
  files.Put("/work/tree/a.c", ReadFileBytes(kFixture));
  files.Put("/work/tree/b.c", ReadFileBytes(kFixture));
  files.free_bytes = 400;  // the first manifest fits, no page does
  const CommandRun full = RunCommand({"-o", "full", "/work/tree"}, false, false, &files);
  EXPECT_EQ(full.status, kExitSomeFilesFailed);
  for (const char* said : {"cannot write /work/full/a.c.txt: No space left on device\n",
                           "cannot write /work/full/b.c.txt: No space left on device\n",
                           "cannot write /work/full/index.txt: No space left on device\n",
                           "could not write the report of:\n/work/tree/a.c\n/work/tree/b.c\n"}) {
    EXPECT_NE(full.err.find(said), std::string::npos) << said << full.err;
  }
  files.free_bytes = static_cast<size_t>(-1);

  TempDir folder;
  const CommandRun directory = RunCommand({folder / "dir.c"});
  EXPECT_NE(directory.err.find("cannot read " + (folder / "dir.c") + ": No such file or directory"),
            std::string::npos);
  // The reason is the one the read met: a folder is not a regular file.
  std::filesystem::create_directory(folder / "sub.c");
  const CommandRun sub = RunCommand({folder / "sub.c"});
  EXPECT_EQ(sub.status, kExitUsage);
  EXPECT_EQ(sub.err, "brenok-report: " + (folder / "sub.c") +
                         " is a folder: its project report needs --output DIR\n");
}

}  // namespace
}  // namespace brenok
