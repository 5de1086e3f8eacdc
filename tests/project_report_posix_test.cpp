#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "cli/project_report.h"
#include "platform/file_system.h"
#include "project/project_manifest.h"
#include "project/written_pages.h"
#include "support/command_run.h"
#include "support/temp_dir.h"

namespace brenok {
namespace {

namespace fs = std::filesystem;
using testing::CommandRun;
using testing::ReadFileBytes;
using testing::RunCommand;
using testing::TempDir;
using testing::WriteFileBytes;

constexpr char kJapanese[] = "\xE6\x97\xA5\xE6\x9C\xAC";  // 日本

// A small tree with what a real one holds: three languages, a hidden
// folder, a link loop, a FIFO, a link to nothing, an unreadable file, a
// name with a blank, "#" and Japanese characters, two files of one name.
class SourceTreeFixture {
 public:
  SourceTreeFixture() {
    Write("src/main.c",
          "#include <stdio.h>\nint helper(int x) {\n  if (x) {\n    return 1;\n  }\n"
          "  return 0;\n}\nint main(void) {\n  return helper(2);\n}\n");
    Write("src/util/main.c", "static int main(void) {\n  return 0;\n}\n");
    Write("src/util/shape.cpp",
          "class Shape {\n public:\n  int area() const;\n};\nint Shape::area() const {\n"
          "  switch (kind) {\n    case 1:\n      return 2;\n  }\n  return 0;\n}\n");
    Write("java/App.java",
          "public class App {\n  public static void main(String[] args) {\n"
          "    for (int i = 0; i < 2; i++) {\n      System.out.println(i);\n    }\n  }\n}\n");
    Write(std::string("odd name #1 ") + kJapanese + ".c", "void f(void) {\n}\n");
    Write(".hidden/secret.c", "int secret(void) {\n}\n");
    Write("src/notes.txt", "not a source\n");
    fs::create_directory_symlink("..", root() / "src/loop");
    fs::create_symlink("src/main.c", root() / "link.c");
    fs::create_symlink("missing.c", root() / "dangling.c");
    EXPECT_EQ(mkfifo((root() / "pipe.c").c_str(), 0600), 0);
    if (geteuid() != 0) {  // the superuser reads any file
      Write("locked.c", "int locked(void) {\n}\n");
      fs::permissions(root() / "locked.c", fs::perms::none);
    }
  }

  fs::path root() const { return fs::path(base_.path()) / "tree"; }
  fs::path out(const std::string& name) const { return fs::path(base_.path()) / name; }

  void Write(const std::string& relative, const std::string& text) const {
    const fs::path path = root() / relative;
    fs::create_directories(path.parent_path());
    WriteFileBytes(path.string(), text);
  }

 private:
  TempDir base_;
};

// Every file below `folder`, by relative path, with its bytes.
std::map<std::string, std::string> FolderContents(const fs::path& folder) {
  std::map<std::string, std::string> contents;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) {
      contents[fs::relative(entry.path(), folder).string()] = ReadFileBytes(entry.path().string());
    }
  }
  return contents;
}

std::string PercentDecoded(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      out.push_back(static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16)));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

std::string HtmlUnescaped(std::string text) {
  for (const auto& [from, to] :
       {std::pair{"&#39;", "'"}, std::pair{"&quot;", "\""}, std::pair{"&lt;", "<"},
        std::pair{"&gt;", ">"}, std::pair{"&amp;", "&"}}) {
    for (size_t at; (at = text.find(from)) != std::string::npos;)
      text.replace(at, strlen(from), to);
  }
  return text;
}

// Follows every link and frame source of every page below `folder`: each
// must name an existing file below it and, with a fragment, an anchor of
// that page. Returns the broken links; counts the links it followed.
std::vector<std::string> BrokenLinks(const fs::path& folder, size_t& followed) {
  const std::regex link("(?:href='([^']*)'|SRC=\"([^\"]*)\")");
  const std::regex anchor("<a name='([^']*)'>");
  std::map<fs::path, std::set<std::string>> anchors;
  const auto anchors_of = [&](const fs::path& page) -> const std::set<std::string>& {
    auto [it, fresh] = anchors.try_emplace(page);
    if (fresh) {
      const std::string text = ReadFileBytes(page.string());
      for (std::sregex_iterator m(text.begin(), text.end(), anchor), end; m != end; ++m) {
        it->second.insert((*m)[1]);
      }
    }
    return it->second;
  };
  std::vector<std::string> broken;
  followed = 0;
  const fs::path canonical = fs::canonical(folder);
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.path().extension() != ".htm") continue;
    const std::string text = ReadFileBytes(entry.path().string());
    for (std::sregex_iterator m(text.begin(), text.end(), link), end; m != end; ++m) {
      const std::string target = (*m)[1].matched ? (*m)[1].str() : (*m)[2].str();
      ++followed;
      const size_t hash = target.find('#');
      const std::string file = HtmlUnescaped(target.substr(0, hash));
      fs::path page = entry.path();
      if (!file.empty()) page = entry.path().parent_path() / PercentDecoded(file);
      std::error_code error;
      const fs::path resolved = fs::weakly_canonical(page, error);
      const bool inside = resolved.string().rfind(canonical.string() + "/", 0) == 0;
      if (!inside || !fs::is_regular_file(resolved)) {
        broken.push_back(entry.path().string() + ": " + target);
      } else if (hash != std::string::npos &&
                 anchors_of(resolved).count(target.substr(hash + 1)) == 0) {
        broken.push_back(entry.path().string() + ": " + target + " (no anchor)");
      }
    }
  }
  return broken;
}

TEST(ProjectReport, ReportsEqualSingleFileReportsAndEveryLinkResolves) {
  SourceTreeFixture tree;
  // brenok-report's precise analysis, and the classic one for two forms;
  // without the cross-references, which only a project's pages have.
  const std::vector<std::vector<std::string>> forms = {
      {"--target", "text"},
      {"--target", "www", "--analysis=classic", "--comment"},
      {"--target", "wwwx", "--no-xref", "--sort"},
      {"--target", "wwwx", "--analysis=classic", "--frame"},
      {"--target", "clip", "--line-ends", "lf"}};
  for (const std::vector<std::string>& form : forms) {
    SCOPED_TRACE(form[1] + (form.size() > 2 ? " " + form[2] : ""));
    const fs::path out = tree.out("project-" + form[1] + std::to_string(form.size()));
    std::vector<std::string> args = form;
    args.insert(args.end(), {"--output", out.string(), tree.root().string()});
    const CommandRun run = RunCommand(args);
    EXPECT_EQ(run.status, kExitSomeFilesFailed) << run.err;  // the FIFO and the broken link
    const bool text = form[1] == "text" || form[1] == "clip";
    const std::string index = text ? "index.txt" : "index.htm";
    EXPECT_EQ(run.out, (out / index).string() + "\n");

    // Each report equals the one written for its file alone.
    const std::vector<std::string> sources = {
        "java/App.java", "link.c",          std::string("odd name #1 ") + kJapanese + ".c",
        "src/main.c",    "src/util/main.c", "src/util/shape.cpp"};
    std::set<std::string> expected_files = {index, kManifestName, kFunctionListsName};
    for (const std::string& source : sources) {
      const fs::path alone = tree.out("alone") / source;
      std::vector<std::string> single = form;
      single.insert(single.end(), {"--output", alone.string(), (tree.root() / source).string()});
      const CommandRun one = RunCommand(single);
      ASSERT_EQ(one.status, kExitSuccess) << one.err;
      for (const auto& [name, bytes] : FolderContents(alone)) {
        if (name == WrittenPages::kRecordName) continue;  // not a page
        const std::string relative = (fs::path(source).parent_path() / name).string();
        expected_files.insert(relative);
        EXPECT_EQ(ReadFileBytes((out / relative).string()), bytes) << relative;
      }
      fs::remove_all(tree.out("alone"));
    }
    std::set<std::string> files;
    for (const auto& [name, bytes] : FolderContents(out)) files.insert(name);
    EXPECT_EQ(files, expected_files);

    // The project page: the files, the problems with their reasons, no
    // hidden folder, no file without a registered ending.
    const std::string page = ReadFileBytes((out / index).string());
    EXPECT_NE(page.find("src/util/shape.cpp"), std::string::npos);
    for (const char* problem :
         {"/dangling.c +通常のファイルではありません", "/pipe.c +通常のファイルではありません"}) {
      EXPECT_TRUE(std::regex_search(page, std::regex(problem))) << problem << "\n" << page;
    }
    EXPECT_EQ(page.find("secret"), std::string::npos);
    EXPECT_EQ(page.find("notes.txt"), std::string::npos);
    EXPECT_NE(run.err.find("読み込めないファイルがありました。"), std::string::npos);
    EXPECT_NE(run.err.find("6 files"), std::string::npos) << run.err;
    const std::string line_end = form[1] == "clip" ? "\n" : "\r\n";
    EXPECT_NE(page.find("【関数一覧】" + line_end), std::string::npos);
    if (form[1] == "clip") {
      EXPECT_EQ(page.find('\r'), std::string::npos);
    }

    if (!text) {
      // With the classic analysis a function that opens on the first line
      // gets no anchor: the reports' own index links then open the page at
      // its top, and the project page links such a function to its page
      // alone. The precise analysis anchors it on that line.
      const bool classic = form[2] == "--analysis=classic";
      size_t followed = 0;
      const bool set = form.back() == "--frame";
      std::vector<std::string> dropped = {
          out.string() + "/odd name _1 " + kJapanese + ".c" + (set ? ".index.htm" : ".htm") +
              ": odd%20name%20_1%20%E6%97%A5%E6%9C%AC.c" + (set ? ".source.htm" : ".htm") +
              "#1f (no anchor)",
          out.string() + "/src/util/main.c" +
              (set ? ".index.htm: main.c.source.htm" : ".htm: main.c.htm") + "#1main (no anchor)"};
      if (!classic) dropped.clear();
      std::vector<std::string> broken = BrokenLinks(out, followed);
      std::sort(broken.begin(), broken.end());
      std::sort(dropped.begin(), dropped.end());
      EXPECT_EQ(broken, dropped);
      EXPECT_GT(followed, 20u);
      // The index links every function to its anchor, the two "main"s apart.
      const std::string anchors = form.back() == "--frame" ? ".source.htm#" : ".htm#";
      EXPECT_NE(page.find("<a href='src/main.c" + anchors + "2main'>main</a>"), std::string::npos)
          << page;
      EXPECT_NE(page.find("<a href='src/util/main.c" +
                          (classic ? anchors.substr(0, anchors.size() - 1) : anchors + "1main") +
                          "'>main</a>"),
                std::string::npos);
      EXPECT_NE(page.find("odd%20name%20_1%20%E6%97%A5%E6%9C%AC.c.htm"), std::string::npos);
    }
  }
}

TEST(ProjectReport, AnyNumberOfJobsGivesTheSameFolder) {
  SourceTreeFixture tree;
  for (int i = 0; i < 40; ++i) {
    tree.Write("many/f" + std::to_string(i) + ".c",
               "int f" + std::to_string(i) + "(void) {\n  return " + std::to_string(i) + ";\n}\n");
  }
  std::map<std::string, std::string> first;
  for (const char* jobs : {"1", "8", "3"}) {
    SCOPED_TRACE(jobs);
    const fs::path out = tree.out(std::string("jobs") + jobs);
    const CommandRun run = RunCommand(
        {"--target", "wwwx", "-j", jobs, "--output", out.string(), tree.root().string()});
    EXPECT_EQ(run.status, kExitSomeFilesFailed) << run.err;
    const std::map<std::string, std::string> contents = FolderContents(out);
    if (first.empty()) {
      first = contents;
      EXPECT_GT(first.size(), 45u);
    } else {
      EXPECT_EQ(contents, first);
    }
  }
}

// The modification times of every file below `folder`.
std::map<std::string, fs::file_time_type> Times(const fs::path& folder) {
  std::map<std::string, fs::file_time_type> times;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) {
      times[fs::relative(entry.path(), folder).string()] = entry.last_write_time();
    }
  }
  return times;
}

TEST(ProjectReport, AnUpdateRewritesOnlyWhatChanged) {
  SourceTreeFixture tree;
  const fs::path out = tree.out("project");
  const std::vector<std::string> args = {"--target", "www", "--output", out.string(),
                                         tree.root().string()};
  ASSERT_EQ(RunCommand(args).status, kExitSomeFilesFailed);
  // Age every output file, so that what the update writes stands out.
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
  for (const auto& [name, time] : Times(out)) fs::last_write_time(out / name, old);

  // Unchanged: nothing is written again, the manifest neither; the project
  // page would be the same, and is left as it is.
  const std::string first_page = ReadFileBytes((out / "index.htm").string());
  CommandRun run = RunCommand(args);
  EXPECT_EQ(run.status, kExitSomeFilesFailed);
  EXPECT_NE(run.err.find("(0 written, 6 kept)"), std::string::npos) << run.err;
  EXPECT_NE(run.out.find("index.htm"), std::string::npos) << run.out;
  std::set<std::string> rewritten;
  for (const auto& [name, time] : Times(out)) {
    if (time != old) rewritten.insert(name);
  }
  EXPECT_EQ(rewritten, (std::set<std::string>{}));
  EXPECT_EQ(ReadFileBytes((out / "index.htm").string()), first_page);

  // A touched source is reported anew; its summary is the same, and so is
  // the page, which stays.
  for (const auto& [name, time] : Times(out)) fs::last_write_time(out / name, old);
  fs::last_write_time(tree.root() / "src/util/main.c", fs::file_time_type::clock::now());
  run = RunCommand(args);
  EXPECT_NE(run.err.find("(1 written, 5 kept)"), std::string::npos) << run.err;
  rewritten.clear();
  for (const auto& [name, time] : Times(out)) {
    if (time != old) rewritten.insert(name);
  }
  EXPECT_EQ(rewritten, (std::set<std::string>{".brenok-project", "src/util/main.c.htm"}));
  EXPECT_EQ(ReadFileBytes((out / "index.htm").string()), first_page);

  // A page that is not what the manifest says it wrote is written anew,
  // and so is a report that is gone.
  WriteFileBytes((out / "index.htm").string(), "<html>damaged");
  const std::string app = ReadFileBytes((out / "java/App.java.htm").string());
  fs::remove(out / "java/App.java.htm");
  run = RunCommand(args);
  EXPECT_NE(run.err.find("(1 written, 5 kept)"), std::string::npos) << run.err;
  EXPECT_EQ(ReadFileBytes((out / "index.htm").string()), first_page);
  EXPECT_EQ(ReadFileBytes((out / "java/App.java.htm").string()), app);

  // A change of a function's name alone (the file's lines, depth and
  // number of functions are the same) changes the page and the lists.
  for (const auto& [name, time] : Times(out)) fs::last_write_time(out / name, old);
  tree.Write("src/util/main.c", "static int niam(void) {\n  return 0;\n}\n");
  run = RunCommand(args);
  EXPECT_NE(run.err.find("(1 written, 5 kept)"), std::string::npos) << run.err;
  rewritten.clear();
  for (const auto& [name, time] : Times(out)) {
    if (time != old) rewritten.insert(name);
  }
  // The search's names follow the definitions; no list of uses changes.
  EXPECT_EQ(rewritten,
            (std::set<std::string>{".brenok-project", ".brenok-functions", ".brenok-references",
                                   "index.htm", "src/util/main.c.htm", "xref/names.js"}));
  EXPECT_NE(ReadFileBytes((out / "index.htm").string()).find(">niam</a>"), std::string::npos);

  // One source changed, one gone, one new.
  for (const auto& [name, time] : Times(out)) fs::last_write_time(out / name, old);
  const std::string before = ReadFileBytes((out / "src/main.c.htm").string());
  tree.Write("src/main.c", "int changed(void) {\n}\n");
  fs::remove(tree.root() / "src/util/shape.cpp");
  tree.Write("src/added.c", "int added(void) {\n}\n");
  run = RunCommand(args);
  // link.c is a link to src/main.c: its report changes too.
  EXPECT_NE(run.err.find("(3 written, 3 kept)"), std::string::npos) << run.err;
  rewritten.clear();
  for (const auto& [name, time] : Times(out)) {
    if (time != old) rewritten.insert(name);
  }
  EXPECT_EQ(rewritten, (std::set<std::string>{"index.htm", ".brenok-project", ".brenok-functions",
                                              ".brenok-references", "src/main.c.htm", "link.c.htm",
                                              "src/added.c.htm", "xref/names.js"}));
  EXPECT_FALSE(fs::exists(out / "src/util/shape.cpp.htm"));
  EXPECT_NE(ReadFileBytes((out / "src/main.c.htm").string()), before);
  const std::string page = ReadFileBytes((out / "index.htm").string());
  EXPECT_NE(page.find(">changed</a>"), std::string::npos);
  EXPECT_EQ(page.find("Shape::area"), std::string::npos);

  // Other options rewrite everything, and the old pages go.
  const CommandRun text =
      RunCommand({"--target", "text", "--output", out.string(), tree.root().string()});
  EXPECT_NE(text.err.find("(6 written, 0 kept)"), std::string::npos) << text.err;
  for (const auto& [name, bytes] : FolderContents(out)) {
    EXPECT_EQ(fs::path(name).extension() == ".htm", false) << name;
  }
}

// Every file below `folder` but the manifest and the function lists.
std::map<std::string, std::string> Reports(const fs::path& folder) {
  std::map<std::string, std::string> contents = FolderContents(folder);
  contents.erase(kManifestName);
  contents.erase(kFunctionListsName);
  return contents;
}

// A folder given twice (once with a trailing separator) is taken once: the
// folder is the one its single mention makes, and an update keeps it all.
TEST(ProjectReport, AFolderGivenTwiceIsTakenOnce) {
  SourceTreeFixture tree;
  const std::string root = tree.root().string();
  const fs::path once = tree.out("once");
  const fs::path twice = tree.out("twice");
  RunCommand({"--target", "www", "--output", once.string(), root});
  const std::vector<std::string> args = {"--target",     "www", "--output",
                                         twice.string(), root,  root + "/"};
  RunCommand(args);
  EXPECT_EQ(Reports(twice), Reports(once));
  const CommandRun again = RunCommand(args);
  EXPECT_NE(again.err.find(" written, "), std::string::npos) << again.err;
  EXPECT_NE(again.err.find("(0 written, "), std::string::npos) << again.err;
}

// The manifest of the project report in `out` (of the tree `root`) in the
// earlier format `format`: the function lists inside it, each page on a
// line of its own, the summary's paths; the second format with the page's
// key `key` and size `size`.
std::string EarlierManifest(const fs::path& out, const fs::path& root, int format, uint64_t key,
                            uint64_t size) {
  const std::optional<Manifest> manifest =
      ParseManifest(ReadFileBytes((out / kManifestName).string()), PathRules::kPosix);
  const auto lists = ParseFunctionLists(ReadFileBytes((out / kFunctionListsName).string()));
  EXPECT_TRUE(manifest && lists);
  if (!manifest || !lists) return {};
  const auto hex = [](uint64_t number) {
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(number));
    return std::string(digits);
  };
  std::string text =
      "brenok project report " + std::to_string(format) + "\noptions\t" + manifest->options + "\n";
  if (format == 2) text += "project\t" + hex(key) + "\t" + std::to_string(size) + "\n";
  for (const ManifestEntry& entry : manifest->entries) {
    text += std::string(entry.complete ? "file" : "begun") + "\t" + std::to_string(entry.size) +
            "\t" + std::to_string(entry.modified) + "\t" + hex(entry.hash) + "\t" +
            entry.summary.language + "\t" + std::to_string(entry.summary.lines) + "\t" +
            std::to_string(entry.summary.deepest) + "\t" + entry.source_path + "\t" +
            fs::path(entry.source_path).lexically_relative(root).string() + "\t" +
            entry.pages.front() + "\t" + entry.pages.back() + "\n";
    for (const std::string& page : entry.pages) text += "page\t" + page + "\n";
    if (entry.function_count == 0) continue;
    for (const ProjectFunction& function : lists->at(entry.functions_hash)) {
      text += "fn\t" + std::to_string(function.number) + "\t" + function.name + "\t" +
              function.type + (function.anchored ? "\t1\n" : "\t0\n");
    }
  }
  return text;
}

// A folder made by the earlier formats is updated as it is: its reports
// kept, its page written once in the current way (whatever key the second
// format recorded), and the manifest and function lists in the current
// form, after which an update leaves the page and the manifest alone.
TEST(ProjectReport, AnUpdateTakesTheManifestsOfEarlierFormats) {
  SourceTreeFixture tree;
  const fs::path out = tree.out("project");
  // The pages of the earlier formats had no cross-references.
  const std::vector<std::string> args = {"--target", "www",        "--no-xref",
                                         "--output", out.string(), tree.root().string()};
  ASSERT_EQ(RunCommand(args).status, kExitSomeFilesFailed);
  const std::map<std::string, std::string> reports = Reports(out);
  const std::optional<Manifest> current =
      ParseManifest(ReadFileBytes((out / kManifestName).string()), PathRules::kPosix);
  ASSERT_TRUE(current);
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
  for (const int format : {1, 2}) {
    SCOPED_TRACE(format);
    const std::string earlier =
        EarlierManifest(out, tree.root(), format, current->page_key, current->page_size);
    ASSERT_FALSE(earlier.empty());
    WriteFileBytes((out / kManifestName).string(), earlier);
    fs::remove(out / kFunctionListsName);
    for (const auto& [name, time] : Times(out)) fs::last_write_time(out / name, old);
    CommandRun run = RunCommand(args);
    EXPECT_EQ(run.status, kExitSomeFilesFailed) << run.err;
    EXPECT_NE(run.err.find("(0 written, 6 kept)"), std::string::npos) << run.err;
    EXPECT_NE(fs::last_write_time(out / "index.htm"), old);
    EXPECT_EQ(Reports(out), reports);
    EXPECT_EQ(
        ReadFileBytes((out / kManifestName).string()).compare(0, 24, "brenok project report 7\n"),
        0);
    ASSERT_TRUE(fs::exists(out / kFunctionListsName));

    for (const auto& [name, time] : Times(out)) fs::last_write_time(out / name, old);
    run = RunCommand(args);
    EXPECT_NE(run.err.find("(0 written, 6 kept)"), std::string::npos) << run.err;
    std::set<std::string> rewritten;
    for (const auto& [name, time] : Times(out)) {
      if (time != old) rewritten.insert(name);
    }
    EXPECT_EQ(rewritten, (std::set<std::string>{}));
  }
}

// When the page must be written, the function lists of kept reports come
// from their own file; where that file is missing, damaged or holds
// another list than the manifest recorded, those reports are analysed
// again, and the folder is the one a first run makes.
TEST(ProjectReport, AMissingOrDamagedFunctionListFileStillGivesTheRightPage) {
  SourceTreeFixture tree;
  const fs::path out = tree.out("project");
  const std::vector<std::string> args = {"--target", "www", "--output", out.string(),
                                         tree.root().string()};
  ASSERT_EQ(RunCommand(args).status, kExitSomeFilesFailed);
  // Each damage of the file as it is: gone, not a list file, cut short,
  // one list changed (that of src/main.c and its link), none of the lists
  // there.
  const auto renamed = [](std::string lists) {
    const size_t helper = lists.find("\thelper\t");
    EXPECT_NE(helper, std::string::npos);
    if (helper != std::string::npos) lists[helper + 1] = 'H';
    return lists;
  };
  const std::vector<std::function<std::string(std::string)>> damages = {
      nullptr,
      [](std::string) { return std::string("brenok function lists 1\nlist\tzz\n"); },
      [](std::string lists) { return lists.substr(0, lists.size() / 2); },
      renamed,
      [](std::string lists) { return lists.substr(0, lists.find('\n') + 1); },
  };
  for (size_t k = 0; k < damages.size(); ++k) {
    SCOPED_TRACE(k);
    const fs::path lists = out / kFunctionListsName;
    if (damages[k]) {
      WriteFileBytes(lists.string(), damages[k](ReadFileBytes(lists.string())));
    } else {
      fs::remove(lists);
    }
    tree.Write("src/new" + std::to_string(k) + ".c", "int added(void) {\n}\n");
    const CommandRun run = RunCommand(args);
    EXPECT_EQ(run.status, kExitSomeFilesFailed) << run.err;
    const fs::path fresh = tree.out("fresh" + std::to_string(k));
    ASSERT_EQ(
        RunCommand({"--target", "www", "--output", fresh.string(), tree.root().string()}).status,
        kExitSomeFilesFailed);
    EXPECT_EQ(Reports(out), Reports(fresh));
    EXPECT_EQ(ReadFileBytes((out / kFunctionListsName).string()),
              ReadFileBytes((fresh / kFunctionListsName).string()));
    // Only what lost its list is analysed again: with one list changed,
    // src/main.c and its link, besides the new file.
    if (k == 3) {
      EXPECT_NE(run.err.find("(3 written, "), std::string::npos) << run.err;
    }
  }
}

// The walk's size and time of each source, which decide whether its report
// is kept, are the file's own: its size in bytes and the time
// fs::last_write_time gives, to the nanosecond; what is no regular file and
// what the walk must not follow has no entry.
TEST(ProjectReport, TheManifestHoldsEachSourcesOwnSizeAndTime) {
  SourceTreeFixture tree;
  const fs::path out = tree.out("project");
  const fs::file_time_type odd = fs::file_time_type::clock::now() - std::chrono::hours(50) +
                                 std::chrono::nanoseconds(123456789);
  fs::last_write_time(tree.root() / "src/util/shape.cpp", odd);
  ASSERT_EQ(RunCommand({"--target", "www", "--output", out.string(), tree.root().string()}).status,
            kExitSomeFilesFailed);
  const std::optional<Manifest> manifest =
      ParseManifest(ReadFileBytes((out / kManifestName).string()), PathRules::kPosix);
  ASSERT_TRUE(manifest.has_value());
  std::set<std::string> relatives;
  for (const ManifestEntry& entry : manifest->entries) {
    const std::string relative =
        fs::path(entry.source_path).lexically_relative(tree.root()).string();
    relatives.insert(relative);
    const fs::path source = fs::path(entry.source_path);
    EXPECT_EQ(entry.size, fs::file_size(source)) << entry.source_path;
    EXPECT_EQ(entry.modified, fs::last_write_time(source).time_since_epoch().count())
        << entry.source_path;
    if (relative == "src/util/shape.cpp") {
      EXPECT_EQ(entry.modified, odd.time_since_epoch().count());
    }
  }
  EXPECT_EQ(relatives, (std::set<std::string>{
                           "src/main.c", "src/util/main.c", "src/util/shape.cpp", "java/App.java",
                           std::string("odd name #1 ") + kJapanese + ".c", "link.c"}));
}

// An update reads a source again unless the source has not been written
// since its content was hashed, which its change stamp tells: a change of
// the same size whose modification time is set back is still seen. A
// source written shortly before a run is read again by the next one.
TEST(ProjectReport, ASourceWrittenAgainIsSeenWhateverItsSizeAndTime) {
  SourceTreeFixture tree;
  const fs::path out = tree.out("project");
  const auto run = [&](std::chrono::seconds settled_after) {
    return RunCommand({"--target", "www", "--output", out.string(), tree.root().string()}, false,
                      false, nullptr, nullptr, "", kMaxReportBytes, settled_after);
  };
  const auto stamps = [&] {
    const std::optional<Manifest> manifest =
        ParseManifest(ReadFileBytes((out / kManifestName).string()), PathRules::kPosix);
    std::vector<uint64_t> found;
    if (manifest) {
      for (const ManifestEntry& entry : manifest->entries) found.push_back(entry.stamp);
    }
    return found;
  };
  run(kSettledAfter);
  EXPECT_EQ(stamps(), std::vector<uint64_t>(6, 0));
  run(std::chrono::seconds(0));
  const std::vector<uint64_t> settled = stamps();
  ASSERT_EQ(settled.size(), 6u);
  for (const uint64_t stamp : settled) EXPECT_NE(stamp, 0u);

  const fs::path source = tree.root() / "src/main.c";
  const fs::file_time_type time = fs::last_write_time(source);
  std::string text = ReadFileBytes(source.string());
  text.replace(text.find("helper(int x)"), 13, "HELPER(int x)");
  WriteFileBytes(source.string(), text);
  fs::last_write_time(source, time);
  const CommandRun changed = run(std::chrono::seconds(0));
  // link.c is a link to it.
  EXPECT_NE(changed.err.find("(2 written, 4 kept)"), std::string::npos) << changed.err;
  EXPECT_NE(ReadFileBytes((out / "src/main.c.htm").string()).find("HELPER"), std::string::npos);
  const CommandRun unchanged = run(std::chrono::seconds(0));
  EXPECT_NE(unchanged.err.find("(0 written, 6 kept)"), std::string::npos) << unchanged.err;
}

TEST(ProjectReport, SaysWhichFilesDidNotDecodeAndStillReportsThem) {
  TempDir base;
  const fs::path root = fs::path(base.path()) / "tree";
  fs::create_directories(root / "sjis");
  WriteFileBytes((root / "sjis/a.c").string(), "/* \x82\xA0 */\nint f(void) {\n}\n");
  WriteFileBytes((root / "b.c").string(), "int g(void) {\n}\n");
  const CommandRun run = RunCommand(
      {"--encoding", "UTF-8", "--output", (fs::path(base.path()) / "out").string(), root.string()});
  EXPECT_EQ(run.status, kExitSuccess) << run.err;
  EXPECT_NE(run.err.find((root / "sjis/a.c").string() + ": "), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("not decode in UTF-8; try --encoding CP932"), std::string::npos);
  EXPECT_EQ(run.err.find("b.c:"), std::string::npos);

  // With --encoding auto each source is read in the code page that fits it,
  // as for single files.
  const fs::path out = fs::path(base.path()) / "auto";
  const CommandRun automatic =
      RunCommand({"--encoding", "auto", "--output", out.string(), root.string()});
  EXPECT_EQ(automatic.status, kExitSuccess) << automatic.err;
  const fs::path alone = fs::path(base.path()) / "alone";
  ASSERT_EQ(
      RunCommand({"--encoding", "auto", "--output", alone.string(), (root / "sjis/a.c").string()})
          .status,
      kExitSuccess);
  EXPECT_EQ(ReadFileBytes((out / "sjis/a.c.txt").string()),
            ReadFileBytes((alone / "a.c.txt").string()));
  EXPECT_NE(ReadFileBytes((out / "sjis/a.c.txt").string()).find("/* \xE3\x81\x82 */"),
            std::string::npos);  // あ, read as CP932
  EXPECT_NE(ReadFileBytes((out / "index.txt").string()).find("--encoding auto"), std::string::npos);
}

TEST(ProjectReport, AFolderNeedsAnOutputFolder) {
  // Without one the run is a usage error: the hint, once, and nothing else.
  SourceTreeFixture tree;
  const CommandRun run = RunCommand({tree.root().string(), (tree.root() / "src/main.c").string()});
  EXPECT_EQ(run.status, kExitUsage);
  EXPECT_EQ(run.err, "brenok-report: " + tree.root().string() +
                         " is a folder: its project report needs --output DIR\n");
  EXPECT_EQ(run.out, "");
}

// A link planted in the output folder, in place of one of its folders,
// leads neither a write nor a removal out of it: the reports that would go
// there are not written, and the other folder stays as it was.
TEST(ProjectReport, NoLinkInTheOutputFolderLeadsOutOfIt) {
  SourceTreeFixture tree;
  const fs::path out = tree.out("project");
  const std::vector<std::string> args = {"--target", "www", "--output", out.string(),
                                         tree.root().string()};
  RunCommand(args);
  const fs::path elsewhere = tree.out("elsewhere");
  fs::rename(out / "src", elsewhere);
  fs::create_directory_symlink(elsewhere, out / "src");
  const std::map<std::string, std::string> before = FolderContents(elsewhere);
  ASSERT_EQ(before.count("util/shape.cpp.htm"), 1u);

  // A changed source (its old page to remove, a new one to write), a gone
  // one (its page and its folder to remove) and a new folder, all below
  // the link.
  tree.Write("src/main.c", "int changed(void) {\n}\n");
  fs::remove(tree.root() / "src/util/shape.cpp");
  tree.Write("src/util/main.c", "int changed(void) {\n}\n");
  tree.Write("src/new/added.c", "int added(void) {\n}\n");
  const CommandRun run = RunCommand(args);
  EXPECT_EQ(run.status, kExitSomeFilesFailed);
  for (const char* source : {"src/main.c", "src/util/main.c", "src/new/added.c"}) {
    EXPECT_NE(run.err.find((tree.root() / source).string()), std::string::npos)
        << source << ": " << run.err;
  }
  EXPECT_EQ(FolderContents(elsewhere), before);
  EXPECT_TRUE(fs::is_symlink(out / "src"));
  EXPECT_TRUE(fs::exists(out / "java/App.java.htm"));
}

TEST(ProjectReport, AFolderOfOtherFilesIsRefusedAndLeftAsItWas) {
  SourceTreeFixture tree;
  const fs::path out = tree.out("theirs");
  fs::create_directories(out / "sub");
  WriteFileBytes((out / "notes.txt").string(), "mine");
  WriteFileBytes((out / "sub/index.htm").string(), "<html>");
  const std::map<std::string, std::string> before = FolderContents(out);
  // Neither an unknown folder nor one whose manifest is damaged is taken;
  // a damaged one is told as such, with its line and what to do.
  const std::string damaged = "holds a damaged manifest (.brenok-project, line ";
  const std::string take_over = "); run again with --take-over to rebuild the project report there";
  const struct {
    const char* manifest;
    std::string told;
  } cases[] = {
      {"",
       "is not empty and holds no project report of brenok-report's; name a new or empty folder"},
      {"brenok project report 1\nfile\tbroken\n", damaged + "2" + take_over},
      {"brenok project report 1\nfile\t1\t1\t1\tC\t1\t1\ta\ta\ta\ta\npage\t../outside.htm\n",
       damaged + "3" + take_over},
      {"brenok project report 4\r\noptions\tx\r\n", damaged + "1" + take_over},
      {"brenok project report 4\noptions\tx\nfile\t1", damaged + "3" + take_over},
  };
  for (const auto& c : cases) {
    if (*c.manifest) WriteFileBytes((out / ".brenok-project").string(), c.manifest);
    const CommandRun run = RunCommand({"--output", out.string(), tree.root().string()});
    EXPECT_EQ(run.status, kExitUsage);
    EXPECT_NE(run.err.find(out.string() + " " + c.told + "\n"), std::string::npos) << run.err;
    std::map<std::string, std::string> after = FolderContents(out);
    after.erase(".brenok-project");
    EXPECT_EQ(after, before);
  }
}

// --take-over rebuilds the project report in a folder whose manifest is
// damaged: the pages its readable lines name go, every report is written
// as a fresh run writes it, and the folder's other files stay as they were.
TEST(ProjectReport, TakingOverAFolderWithADamagedManifest) {
  SourceTreeFixture tree;
  const fs::path fresh = tree.out("fresh");
  const std::vector<std::string> args = {"--target", "www", "--output", fresh.string(),
                                         tree.root().string()};
  RunCommand(args);
  const fs::path out = tree.out("damaged");
  fs::create_directories(out / "sub");
  WriteFileBytes((out / "notes.txt").string(), "mine");
  WriteFileBytes((out / "old.c.htm").string(), "an old page");
  WriteFileBytes((out / "sub/index.htm").string(), "<html>");
  WriteFileBytes((out / ".brenok-project").string(),
                 "brenok project report 4\noptions\tx\n"
                 "file\t1\t2\t3\tC\t4\t5\t0\t6\t7\told.c\told.c.htm\t11\n"
                 "file\t1\t2\t3\tC\t4\t5\t0\t6\t7\tgone.c\t../outside.htm\t1\n"
                 "damage\n");
  std::vector<std::string> taking = args;
  taking[3] = out.string();
  taking.push_back("--take-over");
  const CommandRun run = RunCommand(taking);
  EXPECT_EQ(run.status, kExitSomeFilesFailed) << run.err;
  std::map<std::string, std::string> after = Reports(out);
  EXPECT_FALSE(after.count("old.c.htm"));
  EXPECT_EQ(after["notes.txt"], "mine");
  EXPECT_EQ(after["sub/index.htm"], "<html>");
  after.erase("notes.txt");
  after.erase("sub/index.htm");
  EXPECT_EQ(after, Reports(fresh));
  // The folder is brenok's again: a plain update keeps it all.
  taking.pop_back();
  EXPECT_NE(RunCommand(taking).err.find("(0 written, "), std::string::npos);
}

// The project page is titled by the tree's name: a folder given as "." or
// ".." (or a path ending in one) by the folder's real name.
TEST(ProjectReport, TheProjectPageIsTitledByTheTreesRealName) {
  SourceTreeFixture tree;
  const struct {
    std::string path;
    std::string title;
  } cases[] = {
      {(tree.root() / "src" / "..").string(), tree.root().filename().string()},
      {(tree.root() / "src" / ".").string(), "src"},
      {(tree.root() / "java").string() + "/", "java"},
  };
  int n = 0;
  for (const auto& c : cases) {
    const fs::path out = tree.out("titled" + std::to_string(++n));
    RunCommand({"--target", "www", "--output", out.string(), c.path});
    const std::string page = ReadFileBytes((out / "index.htm").string());
    EXPECT_NE(page.find("<title>" + c.title + "</title>"), std::string::npos) << c.path;
    EXPECT_NE(page.find("<meta charset=\""), std::string::npos);
  }
}

}  // namespace
}  // namespace brenok
