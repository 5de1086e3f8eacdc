#include "project/project_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "project/reference_record.h"
#include "support/platform_fakes.h"
#include "support/serial_files.h"

namespace brenok {
namespace {

using testing::FakeFileSystem;
using testing::SerialFiles;
using State = ProjectSource::State;

// What the run told.
struct Told final : ProjectObserver {
  void FileDone(size_t, uint64_t) override { ++done; }
  void FewerJobs(unsigned, unsigned) override {}
  void SourceProblem(const Problem& problem) override {
    problems.push_back(problem.path + ": " + std::to_string(static_cast<int>(problem.kind)) +
                       (problem.reason.empty() ? "" : " " + problem.reason));
  }
  void Undecodable(const std::string&, const SourceDecoding&) override {}
  void Finished(const Summary& told) override {
    summary = told;
    finished = true;
  }

  size_t done = 0;
  std::vector<std::string> problems;
  Summary summary;
  bool finished = false;
};

constexpr char kSource[] = "int f(int a)\n{\n  if (a) {\n    return a;\n  }\n  return 0;\n}\n";

std::string Problem(const std::string& path, State state, const std::string& reason = "") {
  return path + ": " + std::to_string(static_cast<int>(state)) +
         (reason.empty() ? "" : " " + reason);
}

// A small tree on the fake and project runs over it into /work/out.
class ProjectRunTest : public ::testing::Test {
 protected:
  ProjectRunTest() {
    fake.Put("/work/tree/a.c", kSource);
    fake.Put("/work/tree/b.c", std::string(kSource) + "int g(void) { return 1; }\n");
    fake.Put("/work/tree/sub/c.c", kSource);
    fake.Put("/work/tree/sub/deep/d.java", "class D {\n  void m() {\n  }\n}\n");
    fake.Put("/work/tree/notes.txt", "not a source");
    request.options.Out = OutputTarget::WWWX;
    request.output_dir = "/work/out";
    request.paths = {"/work/tree"};
    request.options_text = "--target wwwx";
    request.settled_before = 1'000'000;  // every fake time is settled
  }

  // Plans and runs; false when the folder is refused or the run cannot begin.
  bool Run(Told& told) {
    std::string problem;
    std::unique_ptr<ProjectPlan> plan = PlanProject(request, files, problem);
    if (!plan) return false;
    return RunProject(*plan, request, files, told, problem);
  }

  // The output folder's files, by their path below it.
  std::map<std::string, std::string> Output(const std::string& folder = "/work/out/") const {
    std::map<std::string, std::string> output;
    for (const auto& [path, file] : fake.files) {
      if (path.starts_with(folder)) output[path.substr(folder.size())] = file.bytes;
    }
    return output;
  }

  // The output of a fresh run of the same request into another folder.
  std::map<std::string, std::string> FreshOutput() {
    const std::string folder = request.output_dir;
    request.output_dir = "/work/fresh";
    Told told;
    EXPECT_TRUE(Run(told));
    request.output_dir = folder;
    std::map<std::string, std::string> output = Output("/work/fresh/");
    output.erase(kManifestName);  // it names the sources' times, which differ
    return output;
  }

  std::map<std::string, std::string> OutputBesidesManifest() const {
    std::map<std::string, std::string> output = Output();
    output.erase(kManifestName);
    return output;
  }

  FakeFileSystem fake;
  SerialFiles files{fake};
  ProjectRequest request;
};

// A run writes every report and the project page; an update keeps what did
// not change, writes what did and removes the pages of vanished sources; a
// source that cannot be read is told with the system's reason.
TEST_F(ProjectRunTest, AnUpdateWritesOnlyWhatChanged) {
  Told first;
  ASSERT_TRUE(Run(first));
  EXPECT_EQ(first.summary.written, 4u);
  EXPECT_EQ(first.done, 4u);
  EXPECT_TRUE(first.summary.all_reported && first.summary.page_written &&
              first.summary.manifest_written);
  const std::map<std::string, std::string> written = Output();
  for (const char* page : {"a.c.htm", "b.c.htm", "sub/c.c.htm", "sub/deep/d.java.htm", "index.htm",
                           kManifestName, kFunctionListsName}) {
    EXPECT_EQ(written.count(page), 1u) << page;
  }
  EXPECT_EQ(written.size(), 7u);

  Told same;
  const int creations = fake.creations;
  ASSERT_TRUE(Run(same));
  EXPECT_EQ(same.summary.kept, 4u);
  EXPECT_EQ(same.summary.written, 0u);
  EXPECT_EQ(Output(), written);
  // Nothing is written again: the page is the one it would write, and so
  // is the manifest.
  EXPECT_EQ(fake.creations - creations, 0);

  fake.Put("/work/tree/a.c", std::string(kSource) + "int h(void) { return 2; }\n");
  fake.files.erase("/work/tree/sub/deep/d.java");
  fake.folders.erase("/work/tree/sub/deep");
  fake.unreadable.insert("/work/tree/b.c");
  fake.files["/work/tree/b.c"].modified = ++fake.tick;  // it must be read again
  Told changed;
  ASSERT_TRUE(Run(changed));
  EXPECT_EQ(changed.summary.written, 1u);
  EXPECT_EQ(changed.summary.kept, 1u);
  EXPECT_EQ(changed.problems, std::vector<std::string>{Problem("/work/tree/b.c", State::kUnreadable,
                                                               "Input/output error")});
  EXPECT_FALSE(changed.summary.all_reported);
  const std::map<std::string, std::string> now = Output();
  EXPECT_EQ(now.count("sub/deep/d.java.htm"), 0u);
  EXPECT_EQ(fake.folders.count("/work/out/sub/deep"), 0u);  // left empty, removed
  EXPECT_NE(now.at("a.c.htm"), written.at("a.c.htm"));
  EXPECT_EQ(now.at("sub/c.c.htm"), written.at("sub/c.c.htm"));

  fake.unreadable.clear();
  EXPECT_EQ(OutputBesidesManifest(), (Run(changed), FreshOutput()));
}

// A page that cannot be created in the middle of a run costs that report
// only, leaves no part of a page behind, and the next update writes it.
TEST_F(ProjectRunTest, APageThatCannotBeCreatedIsWrittenByTheNextUpdate) {
  // Creations: the begun manifest, then one page per source in walk order.
  fake.fail_creation = 3;
  Told told;
  ASSERT_TRUE(Run(told));
  EXPECT_EQ(told.summary.written, 3u);
  EXPECT_EQ(told.problems,
            std::vector<std::string>{Problem("/work/tree/b.c", State::kUnwritten,
                                             "cannot write /work/out/b.c.htm: Permission denied")});
  EXPECT_FALSE(told.summary.all_reported);
  const std::map<std::string, std::string> after = Output();
  EXPECT_EQ(after.count("b.c.htm"), 0u);
  for (const auto& [path, bytes] : after) EXPECT_FALSE(path.ends_with(".new")) << path;

  fake.fail_creation = 0;
  Told repair;
  ASSERT_TRUE(Run(repair));
  EXPECT_EQ(repair.summary.written, 1u);
  EXPECT_EQ(repair.summary.kept, 3u);
  EXPECT_TRUE(repair.summary.all_reported);
  EXPECT_EQ(OutputBesidesManifest(), FreshOutput());
}

// A manifest that cannot be written is told and leaves the old one whole;
// the next update, with every report kept, writes it.
TEST_F(ProjectRunTest, AFailedManifestWriteIsToldAndRepaired) {
  Told first;
  ASSERT_TRUE(Run(first));
  const std::string manifest = Output().at(kManifestName);
  fake.Put("/work/tree/a.c", std::string(kSource) + "\n");
  // The second update writes a.c's page, then the project page, the
  // function lists and the manifest; the last creation fails.
  fake.fail_creation = fake.creations + 4;
  Told failed;
  ASSERT_TRUE(Run(failed));
  EXPECT_FALSE(failed.summary.manifest_written);
  EXPECT_TRUE(failed.summary.page_written);
  // Only the manifest is named, with the system's reason.
  EXPECT_EQ(failed.summary.write_failures,
            std::vector<std::string>{"cannot write /work/out/.brenok-project: Permission denied"});
  EXPECT_EQ(Output().at(kManifestName), manifest);

  Told repair;
  ASSERT_TRUE(Run(repair));
  EXPECT_TRUE(repair.summary.manifest_written);
  EXPECT_EQ(OutputBesidesManifest(), FreshOutput());
}

// A run stopped after it recorded its pages (here: a full disk from then
// on) leaves a folder the next update takes over and repairs: every page
// as a fresh run writes it, and nothing but whole pages meanwhile.
TEST_F(ProjectRunTest, AnInterruptedRunIsRepairedByTheNextUpdate) {
  fake.free_bytes = 600;  // the begun manifest fits, hardly a page does
  Told stopped;
  ASSERT_TRUE(Run(stopped));
  EXPECT_FALSE(stopped.summary.all_reported);
  const std::map<std::string, std::string> left = Output();
  ASSERT_EQ(left.count(kManifestName), 1u);

  fake.free_bytes = static_cast<size_t>(-1);
  Told repair;
  ASSERT_TRUE(Run(repair));
  EXPECT_TRUE(repair.summary.all_reported);
  EXPECT_EQ(repair.summary.written, 4u);
  const std::map<std::string, std::string> fresh = FreshOutput();
  EXPECT_EQ(OutputBesidesManifest(), fresh);
  // What the stopped run left were whole pages only.
  for (const auto& [path, bytes] : left) {
    if (path == kManifestName) continue;
    ASSERT_EQ(fresh.count(path), 1u) << path;
    EXPECT_EQ(bytes, fresh.at(path)) << path;
  }
}

// The manifest names every page already, some
// pages are gone or not whole, and the update that writes them again is
// stopped. The next update keeps no page that is not the one recorded (a
// page emptied, cut short or grown is no longer at its recorded size) and
// ends as a fresh run does.
TEST_F(ProjectRunTest, OnlyPagesAtTheirRecordedSizeAreKept) {
  Told first;
  ASSERT_TRUE(Run(first));
  const std::map<std::string, std::string> whole = Output();
  fake.files.erase("/work/out/sub/c.c.htm");
  fake.files["/work/out/a.c.htm"].bytes.resize(10);
  fake.files["/work/out/b.c.htm"].bytes.clear();
  fake.files["/work/out/sub/deep/d.java.htm"].bytes += "\n";
  fake.free_bytes = 300;  // the update stops after a part of one page
  Told stopped;
  ASSERT_TRUE(Run(stopped));
  EXPECT_FALSE(stopped.summary.all_reported);
  for (const auto& [path, bytes] : Output()) EXPECT_FALSE(path.ends_with(".new")) << path;

  fake.free_bytes = static_cast<size_t>(-1);
  Told repair;
  ASSERT_TRUE(Run(repair));
  EXPECT_TRUE(repair.summary.all_reported);
  EXPECT_EQ(repair.summary.written, 4u);
  EXPECT_EQ(repair.summary.kept, 0u);
  EXPECT_EQ(OutputBesidesManifest(), FreshOutput());
  Told again;
  ASSERT_TRUE(Run(again));
  EXPECT_EQ(again.summary.kept, 4u);
  EXPECT_EQ(Output().at("a.c.htm"), whole.at("a.c.htm"));
}

// What a run that was killed left beside pages, the project's own files
// and pages of sources that have since vanished goes with the next update;
// files of other names, and a folder or link of such a name, stay.
TEST_F(ProjectRunTest, AnUpdateRemovesTheFreshFilesAStoppedRunLeft) {
  Told first;
  ASSERT_TRUE(Run(first));
  const std::map<std::string, std::string> whole = Output();
  fake.files.erase("/work/tree/sub/deep/d.java");
  fake.folders.erase("/work/tree/sub/deep");
  const std::vector<std::string> leftovers = {
      "a.c.htm.new",              // beside a page that is kept
      "sub/c.c.htm.new",          // in a folder below
      "sub/deep/d.java.htm.new",  // of a source that has vanished
      "index.htm.new",            // the project page, kept as well
      std::string(kManifestName) + ".new",
      std::string(kFunctionListsName) + ".new",
  };
  const std::vector<std::string> foreign = {
      "a.c.htm.new.bak", "a.c.htm.old", "x.htm.new", "a.c.new", "sub/a.c.htm.new", "notes.new",
  };
  for (const std::string& name : leftovers) fake.Put("/work/out/" + name, "cut");
  for (const std::string& name : foreign) fake.Put("/work/out/" + name, "mine");
  fake.folders.insert("/work/out/b.c.htm.new");
  fake.links["/work/out/sub/c.c.htm.new.lnk"] = "/work/tree/a.c";

  Told update;
  ASSERT_TRUE(Run(update));
  EXPECT_EQ(update.summary.written, 0u);
  const std::map<std::string, std::string> after = Output();
  for (const std::string& name : leftovers) EXPECT_EQ(after.count(name), 0u) << name;
  for (const std::string& name : foreign) EXPECT_EQ(after.count(name), 1u) << name;
  EXPECT_EQ(fake.folders.count("/work/out/b.c.htm.new"), 1u);
  EXPECT_EQ(fake.links.count("/work/out/sub/c.c.htm.new.lnk"), 1u);
  // The vanished source's folder held nothing else: it went too.
  EXPECT_EQ(fake.folders.count("/work/out/sub/deep"), 0u);
  EXPECT_EQ(after.at("a.c.htm"), whole.at("a.c.htm"));
}

// A folder that vanishes while the tree is walked is listed as one that
// could not be read; the rest is reported. A source that grows while it is
// read is reported as it was when opened, and read again by the next update.
TEST_F(ProjectRunTest, AVanishingFolderAndAGrowingSource) {
  fake.vanishing_folders.insert("/work/tree/sub/deep");
  fake.files["/work/tree/a.c"].growth = "int grown_late(void) { return 3; }\n";
  Told told;
  ASSERT_TRUE(Run(told));
  EXPECT_EQ(told.summary.unlisted, std::vector<std::string>{"/work/tree/sub/deep"});
  EXPECT_EQ(told.summary.written, 3u);
  EXPECT_FALSE(told.summary.all_reported);
  const std::string page = Output().at("a.c.htm");
  EXPECT_EQ(page.find("grown_late"), std::string::npos);

  fake.vanishing_folders.clear();
  fake.files["/work/tree/a.c"].modified = ++fake.tick;  // as the growing write left it
  Told again;
  ASSERT_TRUE(Run(again));
  EXPECT_EQ(again.summary.written, 1u);
  EXPECT_NE(Output().at("a.c.htm").find("grown_late"), std::string::npos);
}

// A source the system will not look at is told as unreadable with the
// system's reason and named on the page; the others are reported.
TEST_F(ProjectRunTest, ASourceThatCannotBeLookedAtIsToldWithTheReason) {
  fake.Put("/work/tree/aux.c", "");
  fake.failing_looks["/work/tree/aux.c"] = "a name Windows keeps for a device";
  Told told;
  ASSERT_TRUE(Run(told));
  EXPECT_EQ(told.summary.written, 4u);
  EXPECT_EQ(told.problems, std::vector<std::string>{Problem("/work/tree/aux.c", State::kUnreadable,
                                                            "a name Windows keeps for a device")});
  EXPECT_NE(Output().at("index.htm").find("aux.c"), std::string::npos);
}

// A source whose report would pass the limit is refused before any of its
// pages is written, and the page an earlier run wrote for it goes: none of
// its report stays behind, with either analysis.
TEST_F(ProjectRunTest, AReportTooLargeLeavesNoPageBehind) {
  for (AnalysisKind kind : {AnalysisKind::kClassic, AnalysisKind::kPrecise}) {
    SCOPED_TRACE(kind == AnalysisKind::kPrecise ? "precise" : "classic");
    request.options.Analysis = kind;
    request.output_dir = kind == AnalysisKind::kPrecise ? "/work/precise" : "/work/classic";
    const std::string folder = request.output_dir + "/";
    fake.Put("/work/tree/deep.c", "int f(void)\n{\n}\n");
    request.max_report_bytes = 20000;
    Told first;
    ASSERT_TRUE(Run(first));
    EXPECT_EQ(Output(folder).count("deep.c.htm"), 1u);
    std::string deep;
    for (int i = 0; i < 300; ++i) deep += "{\n";
    fake.Put("/work/tree/deep.c", deep);
    Told told;
    ASSERT_TRUE(Run(told));
    EXPECT_EQ(told.problems,
              std::vector<std::string>{Problem("/work/tree/deep.c", State::kTooLarge)});
    const std::map<std::string, std::string> output = Output(folder);
    EXPECT_EQ(output.count("deep.c.htm"), 0u);
    EXPECT_EQ(output.count("a.c.htm"), 1u);
    for (const auto& [path, bytes] : output) EXPECT_FALSE(path.starts_with("deep.c")) << path;
  }
}

// A tree folder named as one of the project's own files is set aside with
// the reason: the project page is still written where it always was.
TEST_F(ProjectRunTest, AFolderNamedAsTheProjectPageIsSetAside) {
  fake.Put("/work/tree/index.htm/x.c", kSource);
  Told told;
  ASSERT_TRUE(Run(told));
  EXPECT_TRUE(told.summary.page_written);
  EXPECT_EQ(told.summary.written, 4u);
  EXPECT_EQ(told.problems,
            std::vector<std::string>{Problem(
                "/work/tree/index.htm/x.c", State::kUnwritten,
                "cannot write the report of /work/tree/index.htm/x.c: its folder index.htm has "
                "the name of a file of the project report")});
  EXPECT_EQ(fake.folders.count("/work/out/index.htm"), 0u);
  EXPECT_EQ(fake.files.count("/work/out/index.htm"), 1u);
}

// A folder that is not brenok's is refused and left as it is.
TEST_F(ProjectRunTest, AFolderOfSomeoneElseIsRefused) {
  fake.Put("/work/out/thesis.tex", "mine");
  std::string problem;
  EXPECT_EQ(PlanProject(request, files, problem), nullptr);
  EXPECT_EQ(problem, "is not empty and holds no project report of brenok-report's");
  EXPECT_EQ(Output(), (std::map<std::string, std::string>{{"thesis.tex", "mine"}}));
}

// A small tree whose files use each other's definitions, reported with
// cross-references.
class CrossReferenceRunTest : public ::testing::Test {
 protected:
  CrossReferenceRunTest() {
    fake.Put("/work/tree/lib.h", "int shared(int v);\n#define MAX(a, b) ((a) > (b) ? (a) : (b))\n");
    fake.Put("/work/tree/lib.c", "#include \"lib.h\"\nint shared(int v) {\n  return v;\n}\n");
    fake.Put("/work/tree/main.c", kMain);
    fake.Put("/work/tree/other.c",
             "static int init(void) { return 2; }\nint run(void) { return init() + shared(3); }\n");
    fake.Put("/work/tree/App.java",
             "class App {\n  int size() { return 0; }\n  int use() { return size(); }\n}\n");
    request.options.Out = OutputTarget::WWWX;
    request.options.Analysis = AnalysisKind::kPrecise;
    request.options.C = {".C", ".H"};
    request.encoding = "UTF-8";  // the titles' dash as it is, whatever the system's code page
    request.output_dir = "/work/out";
    request.paths = {"/work/tree"};
    request.options_text = "--target wwwx --analysis precise";
    request.settled_before = 1'000'000;
    request.cross_references = true;
  }

  static constexpr char kMain[] =
      "#include \"lib.h\"\nstatic int init(void) {\n  return 1;\n}\n"
      "int main(void) {\n  return shared(init()) + MAX(1, 2) + helper();\n}\n";

  bool Run(Told& told) {
    std::string problem;
    std::unique_ptr<ProjectPlan> plan = PlanProject(request, files, problem);
    return plan && RunProject(*plan, request, files, told, problem);
  }

  // The output folder's files below `folder`, the manifest left out (it
  // holds the sources' times).
  std::map<std::string, std::string> Output(const std::string& folder = "/work/out/") const {
    std::map<std::string, std::string> output;
    for (const auto& [path, file] : fake.files) {
      if (path.starts_with(folder)) output[path.substr(folder.size())] = file.bytes;
    }
    output.erase(kManifestName);
    return output;
  }

  // The output of a fresh run into a folder of its own.
  std::map<std::string, std::string> FreshOutput() {
    const std::string folder = request.output_dir;
    request.output_dir = "/work/fresh" + std::to_string(++fresh_runs);
    Told told;
    EXPECT_TRUE(Run(told));
    std::map<std::string, std::string> output = Output(request.output_dir + "/");
    request.output_dir = folder;
    return output;
  }

  // The pages of the output folder renamed into place since `since`
  // renames, besides the manifest and the function lists.
  std::set<std::string> WrittenSince(size_t since) const {
    std::set<std::string> written;
    for (size_t k = since; k < fake.renamed.size(); ++k) {
      const std::string& to = fake.renamed[k].second;
      if (!to.starts_with("/work/out/")) continue;
      const std::string name = to.substr(10);
      if (name != kManifestName && name != kFunctionListsName && name != kReferenceRecordName) {
        written.insert(name);
      }
    }
    return written;
  }

  // The pages whose bytes differ between `before` and `after`, or that
  // only `after` holds.
  static std::set<std::string> Changed(const std::map<std::string, std::string>& before,
                                       const std::map<std::string, std::string>& after) {
    std::set<std::string> changed;
    for (const auto& [name, bytes] : after) {
      const auto found = before.find(name);
      if ((found == before.end() || found->second != bytes) && name != kFunctionListsName &&
          name != kReferenceRecordName) {
        changed.insert(name);
      }
    }
    return changed;
  }

  static std::set<std::string> Reports(const std::set<std::string>& pages) {
    std::set<std::string> reports;
    for (const std::string& page : pages) {
      if (!page.starts_with("xref/")) reports.insert(page);
    }
    return reports;
  }

  FakeFileSystem fake;
  SerialFiles files{fake};
  ProjectRequest request;
  int fresh_runs = 0;
};

// The pages link to the definitions the table finds: a call to the file's
// own static function, to another file's function, a macro of a header,
// a Java method; a definition's name to its uses; the project page has its
// search and the names script lists the definitions.
TEST_F(CrossReferenceRunTest, PagesLinkUsesToTheirDefinitionsAndTheSearchFindsThem) {
  Told told;
  ASSERT_TRUE(Run(told));
  EXPECT_EQ(told.summary.written, 5u);
  const std::map<std::string, std::string> output = Output();
  const std::string& main = output.at("main.c.htm");
  for (const char* link : {
           "<a href=\"#L2\" title=\"static int init(void) — main.c:2\" "
           "style=\"color:inherit\">init</a>",
           "<a href=\"lib.c.htm#L2\" title=\"int shared(int v) — lib.c:2\" "
           "style=\"color:inherit\">shared</a>",
           "<a href=\"lib.h.htm#L2\" title=\"#define MAX(a, b) — lib.h:2\" "
           "style=\"color:inherit\">MAX</a>",
       }) {
    EXPECT_NE(main.find(link), std::string::npos) << link << "\n" << main;
  }
  EXPECT_EQ(main.find(">helper</a>"), std::string::npos);  // defined nowhere
  EXPECT_NE(
      output.at("other.c.htm").find("<a href=\"#L1\" title=\"static int init(void) — other.c:1\""),
      std::string::npos);
  EXPECT_NE(output.at("App.java.htm").find("<a href=\"#L2\" title=\"int size() — App.java:2\""),
            std::string::npos);
  // shared's definition leads to the list of its uses: the declaration in
  // lib.h and the two calls.
  const std::string& lib = output.at("lib.c.htm");
  const size_t uses = lib.find("title=\"3 uses\"");
  ASSERT_NE(uses, std::string::npos) << lib;
  const size_t href = lib.rfind("href=\"", uses) + 6;
  const std::string list = lib.substr(href, lib.find('"', href) - href);
  ASSERT_TRUE(list.starts_with("xref/")) << list;
  // The list is a section of its page, addressed by its anchor.
  const size_t anchor = list.find('#');
  ASSERT_NE(anchor, std::string::npos) << list;
  const std::string& grouped = output.at(list.substr(0, anchor));
  const size_t section = grouped.find("<section id=\"" + list.substr(anchor + 1) + "\">");
  ASSERT_NE(section, std::string::npos) << grouped;
  const std::string page = grouped.substr(section, grouped.find("</section>", section) - section);
  EXPECT_NE(page.find("lib.h\r\n"), std::string::npos) << page;
  EXPECT_NE(page.find("main.c\r\n"), std::string::npos) << page;
  EXPECT_NE(page.find("other.c\r\n"), std::string::npos) << page;
  EXPECT_NE(page.find("return shared(init()) + MAX(1, 2) + helper();"), std::string::npos) << page;
  EXPECT_NE(output.at("index.htm").find("xref/names.js"), std::string::npos);
  const std::string& names = output.at("xref/names.js");
  for (const char* name :
       {"\"function\",\"shared\",\"lib.c:2\",\"lib.c.htm#L2\"",
        "\"macro\",\"MAX\",\"lib.h:2\",\"lib.h.htm#L2\"", "\"type\",\"App\",\"App.java:1\""}) {
    EXPECT_NE(names.find(name), std::string::npos) << name << "\n" << names;
  }
  // Without them the pages are those of the files alone, and the lists go.
  request.cross_references = false;
  Told plain;
  ASSERT_TRUE(Run(plain));
  EXPECT_EQ(plain.summary.written, 5u);
  const std::map<std::string, std::string> without = Output();
  EXPECT_EQ(without.at("main.c.htm").find("<a href=\"#L2\""), std::string::npos);
  for (const auto& [name, bytes] : without) EXPECT_FALSE(name.starts_with("xref")) << name;
  EXPECT_EQ(fake.folders.count("/work/out/xref"), 0u);
  EXPECT_EQ(without.at("index.htm").find("names.js"), std::string::npos);
  EXPECT_EQ(without, FreshOutput());
  // And back: every page gets its links again.
  request.cross_references = true;
  Told again;
  ASSERT_TRUE(Run(again));
  EXPECT_EQ(again.summary.written, 5u);
  EXPECT_EQ(Output(), output);
}

// Each kind of edit: the update reads only the sources that changed and
// those whose page changes, writes exactly the pages whose bytes change,
// reports and lists alike, and ends as a fresh run would. A record of the
// references that the manifest does not vouch for, or of another format,
// is not used: every source is read.
TEST_F(CrossReferenceRunTest, AnUpdateReadsAndWritesExactlyWhatChanges) {
  const std::string record = "/work/out/" + std::string(kReferenceRecordName);
  const std::set<std::string> every = {"App.java", "lib.c", "lib.h", "main.c", "other.c"};
  const auto append_comment = [](FakeFileSystem& fake) {
    fake.Put("/work/tree/other.c", fake.files["/work/tree/other.c"].bytes + "/* end */\n");
  };
  const struct {
    const char* edit;
    std::function<void(FakeFileSystem&)> apply;
    std::set<std::string> read;     // the sources read, below the tree
    std::set<std::string> reports;  // the reports' pages and the project page written
  } cases[] = {
      {"a body edited on a line that uses names",
       [](FakeFileSystem& fake) {
         std::string main = kMain;
         main.replace(main.find("MAX(1, 2)"), 9, "MAX(2, 3)");
         fake.Put("/work/tree/main.c", main);
       },
       {"main.c"},
       {"main.c.htm"}},
      {"a definition renamed",
       [](FakeFileSystem& fake) {
         fake.Put("/work/tree/lib.c", "#include \"lib.h\"\nint common(int v) {\n  return v;\n}\n");
       },
       {"lib.c", "lib.h", "main.c", "other.c"},
       {"lib.c.htm", "lib.h.htm", "main.c.htm", "other.c.htm", "index.htm"}},
      {"a file added that defines a name another uses",
       [](FakeFileSystem& fake) {
         fake.Put("/work/tree/helper.c", "int helper(void) {\n  return 0;\n}\n");
       },
       {"helper.c", "main.c"},
       {"helper.c.htm", "main.c.htm", "index.htm"}},
      {"a file removed",
       [](FakeFileSystem& fake) { fake.files.erase("/work/tree/lib.c"); },
       {"lib.h", "main.c", "other.c"},
       {"lib.h.htm", "main.c.htm", "other.c.htm", "index.htm"}},
      {"a comment appended at the end", append_comment, {"other.c"}, {"other.c.htm", "index.htm"}},
      {"the record damaged, a comment appended",
       [&](FakeFileSystem& fake) {
         fake.files[record].bytes[fake.files[record].bytes.size() / 2] ^= 1;
         append_comment(fake);
       },
       every,
       {"other.c.htm", "index.htm"}},
      {"the record removed, nothing else changed",
       [&](FakeFileSystem& fake) { fake.files.erase(record); },
       every,
       {}},
      {"a record of another format that the manifest vouches for, a comment appended",
       [&](FakeFileSystem& fake) {
         std::string& text = fake.files[record].bytes;
         ASSERT_TRUE(text.starts_with("brenok references 1\n"));
         text[18] = '0';
         std::string& manifest = fake.files["/work/out/" + std::string(kManifestName)].bytes;
         const size_t line = manifest.find("\nreferences\t");
         ASSERT_NE(line, std::string::npos);
         char hash[17];
         std::snprintf(hash, sizeof hash, "%016llx",
                       static_cast<unsigned long long>(RecordKeyOf(text).hash));
         manifest.replace(line + 12, 16, hash);
         append_comment(fake);
       },
       every,
       {"other.c.htm", "index.htm"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.edit);
    fake.files.erase("/work/tree/helper.c");
    fake.Put("/work/tree/lib.c", "#include \"lib.h\"\nint shared(int v) {\n  return v;\n}\n");
    fake.Put("/work/tree/main.c", kMain);
    fake.Put("/work/tree/other.c",
             "static int init(void) { return 2; }\nint run(void) { return init() + shared(3); }\n");
    Told first;
    ASSERT_TRUE(Run(first));
    const std::map<std::string, std::string> before = Output();
    c.apply(fake);
    const size_t renames = fake.renamed.size();
    const size_t reads = fake.reads.size();
    Told update;
    ASSERT_TRUE(Run(update));
    std::set<std::string> read;
    for (size_t k = reads; k < fake.reads.size(); ++k) {
      if (fake.reads[k].starts_with("/work/tree/")) read.insert(fake.reads[k].substr(11));
    }
    EXPECT_EQ(read, c.read);
    const std::map<std::string, std::string> after = Output();
    const std::set<std::string> written = WrittenSince(renames);
    EXPECT_EQ(written, Changed(before, after));
    EXPECT_EQ(Reports(written), c.reports);
    EXPECT_EQ(after, FreshOutput());
    EXPECT_EQ(after.count(kReferenceRecordName), 1u);
  }
}

// An update after an edit stopped after any number of its files took their
// places (every later rename failing) leaves a folder whose manifest and
// record of the references the next update trusts only as far as they
// hold: that update ends as a fresh run does.
TEST_F(CrossReferenceRunTest, AnUpdateStoppedAnywhereIsRepairedByTheNext) {
  Told first;
  ASSERT_TRUE(Run(first));
  fake.Put("/work/tree/lib.c", "#include \"lib.h\"\nint common(int v) {\n  return v;\n}\n");
  fake.Put("/work/tree/helper.c", "int helper(void) {\n  return 0;\n}\n");
  const std::map<std::string, FakeFileSystem::File> before = fake.files;
  const std::set<std::string> folders = fake.folders;
  const std::map<std::string, std::string> fresh = FreshOutput();
  for (int stop = 1;; ++stop) {
    SCOPED_TRACE(stop);
    fake.files = before;
    fake.folders = folders;
    fake.renames = 0;
    fake.fail_renames_from = stop;
    Told stopped;
    Run(stopped);  // false when even the manifest could not be begun
    const bool whole = fake.renames < stop;
    fake.fail_renames_from = 0;
    Told repair;
    ASSERT_TRUE(Run(repair));
    // The names of the files that differ, rather than every page's text.
    const std::map<std::string, std::string> repaired = Output();
    std::set<std::string> differing;
    for (const auto& [name, bytes] : repaired) {
      if (!fresh.contains(name) || fresh.at(name) != bytes) differing.insert(name);
    }
    for (const auto& [name, bytes] : fresh) {
      if (!repaired.contains(name)) differing.insert(name);
    }
    EXPECT_EQ(differing, std::set<std::string>{});
    if (whole) break;
  }
}

// An update whose sources are all as recorded reads none of them and
// writes nothing, the manifest included; one touched but holding the same
// bytes is the only one read; a page missing from the folder is written
// again, as a fresh run would write it, from the record of the references
// without reading any source; a record damaged in place is not used, but
// made again from every source.
TEST_F(CrossReferenceRunTest, AnUpdateOfUnchangedSourcesReadsNone) {
  Told first;
  ASSERT_TRUE(Run(first));
  const std::map<std::string, std::string> made = Output();
  std::string list;
  for (const auto& [name, bytes] : made) {
    if (name.starts_with("xref/") && name != "xref/names.js") list = name;
  }
  ASSERT_FALSE(list.empty());
  const struct {
    const char* edit;
    std::function<void(FakeFileSystem&)> apply;
    size_t sources_read;
    std::set<std::string> written;  // besides the manifest, which only a change rewrites
    bool manifest_written;
  } cases[] = {
      {"nothing", [](FakeFileSystem&) {}, 0, {}, false},
      {"a source written again as it was",
       [](FakeFileSystem& fake) {
         fake.Put("/work/tree/lib.c", fake.files["/work/tree/lib.c"].bytes);
       },
       1,
       {},
       true},
      {"the project page removed",
       [](FakeFileSystem& fake) { fake.files.erase("/work/out/index.htm"); },
       0,
       {"index.htm"},
       false},
      {"a list page removed",
       [&](FakeFileSystem& fake) { fake.files.erase("/work/out/" + list); },
       0,
       {list},
       false},
      {"the record of the references damaged in place",
       [](FakeFileSystem& fake) {
         fake.files["/work/out/" + std::string(kReferenceRecordName)].bytes[30] ^= 1;
       },
       5,
       {},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.edit);
    // Twice: the second update finds everything as the first left it.
    for (int pass = 0; pass < 2; ++pass) {
      if (pass == 0) c.apply(fake);
      const size_t renames = fake.renamed.size();
      const size_t reads = fake.reads.size();
      Told update;
      ASSERT_TRUE(Run(update));
      EXPECT_EQ(update.summary.kept, 5u);
      EXPECT_TRUE(update.summary.manifest_written);
      std::vector<std::string> sources_read;
      for (size_t k = reads; k < fake.reads.size(); ++k) {
        if (fake.reads[k].starts_with("/work/tree/")) sources_read.push_back(fake.reads[k]);
      }
      const bool renamed_manifest =
          std::any_of(fake.renamed.begin() + static_cast<std::ptrdiff_t>(renames),
                      fake.renamed.end(), [](const auto& renamed) {
                        return renamed.second == "/work/out/" + std::string(kManifestName);
                      });
      if (pass == 0) {
        EXPECT_EQ(sources_read.size(), c.sources_read);
        EXPECT_EQ(WrittenSince(renames), c.written);
        EXPECT_EQ(renamed_manifest, c.manifest_written);
      } else {
        EXPECT_EQ(sources_read, std::vector<std::string>{});
        EXPECT_EQ(WrittenSince(renames), std::set<std::string>{});
        EXPECT_FALSE(renamed_manifest);
      }
      EXPECT_EQ(Output(), made);
    }
  }
  EXPECT_EQ(made, FreshOutput());
}

// The first pass may hold the analyses of all sources, of some or of none
// for their pages: the pages are the same, and a source whose analysis is
// held is read once.
TEST_F(CrossReferenceRunTest, ThePagesAreTheSameWhicheverAnalysesTheFirstPassHolds) {
  const auto run = [&](size_t held_bytes, size_t& reads) {
    request.held_analysis_bytes = held_bytes;
    const size_t before = fake.reads.size();
    std::map<std::string, std::string> output = FreshOutput();
    reads = 0;
    for (size_t k = before; k < fake.reads.size(); ++k) {
      reads += fake.reads[k].starts_with("/work/tree/") ? 1 : 0;
    }
    return output;
  };
  size_t reads_all = 0;
  size_t reads_some = 0;
  size_t reads_none = 0;
  const std::map<std::string, std::string> all = run(size_t{1} << 20, reads_all);
  // 300 bytes hold the analyses of some of the five sources, not all (of
  // some only once their lines are counted).
  const std::map<std::string, std::string> some = run(300, reads_some);
  const std::map<std::string, std::string> none = run(0, reads_none);
  EXPECT_EQ(reads_all, 5u);
  EXPECT_GT(reads_some, reads_all);
  EXPECT_LT(reads_some, reads_none);
  EXPECT_EQ(reads_none, 10u);
  EXPECT_EQ(some, all);
  EXPECT_EQ(none, all);
}

// An update of a folder of the earlier manifest format, whose pages have
// no cross-references, writes every page anew, as a fresh run.
TEST_F(CrossReferenceRunTest, AFolderOfTheEarlierFormatGetsAFreshRun) {
  request.cross_references = false;
  Told plain;
  ASSERT_TRUE(Run(plain));
  std::string& manifest = fake.files["/work/out/" + std::string(kManifestName)].bytes;
  ASSERT_TRUE(manifest.starts_with("brenok project report 7\n"));
  manifest.replace(0, 24, "brenok project report 4\n");
  request.cross_references = true;
  Told linked;
  ASSERT_TRUE(Run(linked));
  EXPECT_EQ(linked.summary.written, 5u);
  EXPECT_EQ(Output(), FreshOutput());
}

}  // namespace
}  // namespace brenok
