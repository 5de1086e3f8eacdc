#include "cli/output_places.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "project/written_pages.h"
#include "report/page_clipboard.h"
#include "support/platform_fakes.h"
#include "support/temp_dir.h"

namespace brenok {
namespace {

using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

// Creates the pages of one report the way a writer does and closes them.
std::vector<std::string> MakeReport(FolderPlace& place, const std::string& source,
                                    std::string_view extension, bool page_set) {
  place.BeginReport(source);
  std::vector<std::string> paths;
  const std::vector<PageRole> roles =
      page_set ? std::vector<PageRole>{PageRole::kFrameset, PageRole::kIndex, PageRole::kSource}
               : std::vector<PageRole>{PageRole::kReport};
  for (PageRole role : roles) {
    ReportPlace::Page page = place.CreatePage(extension, role);
    EXPECT_NE(page.sink, nullptr);
    if (!page.sink) continue;
    page.sink->Write(place.FileNameOf(page.path));
    page.sink->Close();
    paths.push_back(place.FileNameOf(page.path));
  }
  EXPECT_TRUE(place.FinishReport()) << place.failure();
  return paths;
}

TEST(OutputPlaces, NamesFollowTheSourceAndNeverReplaceAFile) {
  TempDir folder;
  const std::filesystem::path root(folder.path());
  WriteFileBytes(folder / "b.c.index.htm", "keep");
  WriteFileBytes(folder / "c.c.txt", "keep too");
  std::vector<std::string> announced;
  const std::unique_ptr<FileSystem> files = MakeSystemFileSystem();
  FolderPlace place(*files, folder.path(),
                    [&](const std::string& path) { announced.push_back(path); });

  EXPECT_EQ(MakeReport(place, "src/a.c", ".txt", false), (std::vector<std::string>{"a.c.txt"}));
  EXPECT_EQ(MakeReport(place, "other/a.c", ".txt", false), (std::vector<std::string>{"a.c-2.txt"}));
  EXPECT_EQ(MakeReport(place, "a.c", ".htm", true),
            (std::vector<std::string>{"a.c.htm", "a.c.index.htm", "a.c.source.htm"}));
  // One taken name moves all three pages of a page set to the next number.
  EXPECT_EQ(MakeReport(place, "b.c", ".htm", true),
            (std::vector<std::string>{"b.c-2.htm", "b.c-2.index.htm", "b.c-2.source.htm"}));
  EXPECT_EQ(MakeReport(place, "c.c", ".txt", false), (std::vector<std::string>{"c.c-2.txt"}));
  EXPECT_EQ(ReadFileBytes(folder / "b.c.index.htm"), "keep");
  EXPECT_EQ(ReadFileBytes(folder / "c.c.txt"), "keep too");
  EXPECT_EQ(ReadFileBytes(folder / "a.c-2.txt"), "a.c-2.txt");

  // Pages are named by full paths; opening a report prints its path.
  place.BeginReport("d.c");
  ReportPlace::Page page = place.CreatePage(".htm", PageRole::kReport);
  EXPECT_TRUE(std::filesystem::path(page.path).is_absolute());
  EXPECT_EQ(std::filesystem::path(page.path), root / "d.c.htm");
  page.sink->Close();
  place.OpenReport(page.path, false);
  place.OpenReport("", false);     // a report whose page could not be made
  EXPECT_TRUE(announced.empty());  // shown once it is the report's
  EXPECT_TRUE(place.FinishReport());
  EXPECT_EQ(announced, std::vector<std::string>{page.path});
}

TEST(OutputPlaces, AFolderThatCannotTakeFilesGivesNoPage) {
  TempDir folder;
  const std::unique_ptr<FileSystem> files = MakeSystemFileSystem();
  // The place does not make a missing folder. The failure shows as a null sink with an empty path,
  // so a caller must test the sink before writing.
  FolderPlace place(*files, folder / "missing", nullptr);
  place.BeginReport("a.c");
  const ReportPlace::Page page = place.CreatePage(".txt", PageRole::kReport);
  EXPECT_EQ(page.sink, nullptr);
  EXPECT_EQ(page.path, "");
}

TEST(OutputPlaces, FolderPagesGoThroughTheFileSystem) {
  testing::FakeFileSystem files;
  ASSERT_TRUE(files.MakeFolders("out/sub").ok());
  files.Put("/work/out/sub/a.c.txt", "someone else's");
  std::vector<std::string> announced;
  FolderPlace place(files, "out/sub", [&](const std::string& path) { announced.push_back(path); });
  auto code_page = CodePage::Open("UTF-8");
  PageClipboard clipboard(place, *code_page);

  place.BeginReport("src/a.c");
  EXPECT_TRUE(clipboard.SetText("text\r\n"));
  EXPECT_TRUE(place.FinishReport());
  EXPECT_EQ(files.files.at("/work/out/sub/a.c-2.txt").bytes, "text\r\n");
  // Reports in a folder the user named take the user's default access.
  EXPECT_EQ(files.files.at("/work/out/sub/a.c-2.txt").access, FileSystem::Access::kUserDefault);
  EXPECT_EQ(files.files.at("/work/out/sub/a.c.txt").bytes, "someone else's");
  EXPECT_EQ(announced, std::vector<std::string>{"/work/out/sub/a.c-2.txt"});

  // A full disk: the page is cut and the write says so.
  files.free_bytes = 3;
  place.BeginReport("b.c");
  EXPECT_FALSE(clipboard.SetText("longer text"));
  EXPECT_EQ(files.files.at("/work/out/sub/b.c.txt").bytes, "lon");
  EXPECT_NE(place.failure().find("No space left on device"), std::string::npos) << place.failure();

  // A write that fails for another reason says its own.
  files.free_bytes = static_cast<size_t>(-1);
  files.fail_write = files.writes + 1;
  place.BeginReport("c.c");
  EXPECT_FALSE(clipboard.SetText("text"));
  EXPECT_EQ(files.files.at("/work/out/sub/c.c.txt").bytes, "");
  EXPECT_NE(place.failure().find("Input/output error"), std::string::npos) << place.failure();
}

TEST(OutputPlaces, SameNamedSourcesCostNoRescans) {
  testing::FakeFileSystem files;
  ASSERT_TRUE(files.MakeFolders("/out").ok());
  files.Put("/out/tiny.c-3.txt", "");
  FolderPlace place(files, "/out", nullptr);
  constexpr int kReports = 400;
  for (int i = 0; i < kReports; ++i) {
    place.BeginReport("dir" + std::to_string(i) + "/tiny.c");
    ASSERT_NE(place.CreatePage(".txt", PageRole::kReport).sink, nullptr);
  }
  EXPECT_EQ(files.files.count("/out/tiny.c.txt") + files.files.count("/out/tiny.c-401.txt"), 2u);
  EXPECT_EQ(files.files.size(), kReports + 1u);
  // Each report looks at its own name and at most a few taken ones.
  EXPECT_LT(files.existence_checks, 3 * kReports);

  // Pages removed after a failed report are those of that report only.
  place.BeginReport("tiny.c");
  ASSERT_NE(place.CreatePage(".txt", PageRole::kReport).sink, nullptr);
  place.RemoveReportPages();
  EXPECT_EQ(files.deleted, std::vector<std::string>{"/out/tiny.c-402.txt"});
  EXPECT_EQ(files.files.size(), kReports + 1u);
}

// One run of brenok-report into /out on `files`: the report of each of
// `sources` (single pages, or page sets), then the record.
std::vector<std::vector<std::string>> RunInto(testing::FakeFileSystem& files,
                                              const std::vector<std::string>& sources,
                                              bool page_set = false) {
  FolderPlace place(files, "/out", nullptr);
  std::vector<std::vector<std::string>> names;
  for (const std::string& source : sources) {
    names.push_back(MakeReport(place, source, ".htm", page_set));
  }
  EXPECT_TRUE(place.SaveRecord().ok());
  return names;
}

using Names = std::vector<std::vector<std::string>>;

TEST(OutputPlaces, AReportWrittenAgainReplacesItsOwnPagesOnly) {
  testing::FakeFileSystem files;
  ASSERT_TRUE(files.MakeFolders("/out").ok());
  files.Put("/out/y.c.htm", "the user's");
  EXPECT_EQ(RunInto(files, {"src/x.c", "other/x.c", "y.c"}),
            (Names{{"x.c.htm"}, {"x.c-2.htm"}, {"y.c-2.htm"}}));
  const uint64_t first_x = files.files.at("/out/x.c.htm").number;

  // Again, in another order: each source keeps its names; the same source
  // twice in one run still gets two.
  files.renamed.clear();
  EXPECT_EQ(RunInto(files, {"other/x.c", "src/x.c", "y.c", "src/x.c"}),
            (Names{{"x.c-2.htm"}, {"x.c.htm"}, {"y.c-2.htm"}, {"x.c-3.htm"}}));
  EXPECT_EQ(files.files.at("/out/y.c.htm").bytes, "the user's");
  // Replaced by a fresh file renamed over it, never written in place.
  EXPECT_NE(files.files.at("/out/x.c.htm").number, first_x);
  using Rename = std::pair<std::string, std::string>;
  EXPECT_EQ(files.renamed[0], Rename("/out/x.c-2.htm.new", "/out/x.c-2.htm"));
  for (const auto& [path, file] : files.files) {
    EXPECT_FALSE(path.ends_with(".new")) << path;
  }

  // A page set takes the place of the single page; a page the user edited
  // since it was written is theirs.
  files.Put("/out/x.c-2.htm", "edited");
  EXPECT_EQ(RunInto(files, {"src/x.c", "other/x.c"}, true),
            (Names{{"x.c.htm", "x.c.index.htm", "x.c.source.htm"},
                   {"x.c-4.htm", "x.c-4.index.htm", "x.c-4.source.htm"}}));
  EXPECT_EQ(files.files.at("/out/x.c-2.htm").bytes, "edited");
  EXPECT_EQ(RunInto(files, {"other/x.c"}, true),
            (Names{{"x.c-4.htm", "x.c-4.index.htm", "x.c-4.source.htm"}}));
}

TEST(OutputPlaces, ADamagedRecordNeverGivesAForeignFileAway) {
  testing::FakeFileSystem files;
  ASSERT_TRUE(files.MakeFolders("/out").ok());
  files.Put("/out/a.c.htm", "the user's");
  FileInfo info;
  ASSERT_TRUE(files.Stat("/out/a.c.htm", FileSystem::Links::kDoNotFollow, info).ok());
  const std::string numbers = std::to_string(info.size) + "\t" + std::to_string(info.modified) +
                              "\t" + std::to_string(info.changed) + "\t" +
                              std::to_string(info.stamp) + "\t" + std::to_string(info.device) +
                              "\t" + std::to_string(info.number);
  const std::string header = std::string(kWrittenPagesHeader) + "\n";
  const std::string line = "a.c.htm\t" + numbers + "\t/work/a.c\n";
  const struct {
    std::string record;
    const char* taken;  // the page the report of a.c gets
  } kCases[] = {
      {"brenok-report pages 2\n" + line, "a.c-2.htm"},
      {line, "a.c-2.htm"},
      {header + line.substr(0, line.size() - 1), "a.c-2.htm"},  // cut short
      {header + "a.c.htm\t" + numbers + "\t7\t/work/a.c\n", "a.c-2.htm"},
      {header + "a.c.htm\t" + numbers + "\t/work/other/a.c\n", "a.c-2.htm"},
      {header + "a.c.htm\t1" + numbers + "\t/work/a.c\n", "a.c-2.htm"},
      {header + "a.c.htm\tx\t" + numbers.substr(numbers.find('\t') + 1) + "\t/work/a.c\n",
       "a.c-2.htm"},
      {header + "../out/a.c.htm\t" + numbers + "\t/work/a.c\n", "a.c-2.htm"},
      // Last, as it replaces the file: what a whole record says counts.
      {header + line, "a.c.htm"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.record);
    files.Put("/out/.brenok-pages", c.record);
    files.RemoveFile("/out/a.c-2.htm");
    FolderPlace place(files, "/out", nullptr);
    EXPECT_EQ(MakeReport(place, "a.c", ".htm", false), std::vector<std::string>{c.taken});
    EXPECT_EQ(files.files.at("/out/a.c.htm").bytes == "the user's",
              std::string_view(c.taken) != "a.c.htm");
  }
}

TEST(OutputPlaces, AReplacementThatFailsLeavesTheOldPageWhole) {
  testing::FakeFileSystem files;
  ASSERT_TRUE(files.MakeFolders("/out").ok());
  RunInto(files, {"x.c", "y.c"}, true);
  const std::map<std::string, testing::FakeFileSystem::File> before = files.files;

  // The rename of a single page fails: the old page stays, and so does the
  // record, so that the next run replaces it.
  files.fail_rename = files.renames + 1;
  {
    FolderPlace place(files, "/out", nullptr);
    place.BeginReport("x.c");
    ReportPlace::Page page = place.CreatePage(".htm", PageRole::kReport);
    ASSERT_NE(page.sink, nullptr);
    EXPECT_TRUE(page.sink->Write("new") && page.sink->Close());
    page.sink.reset();  // as a writer lets go of its pages
    EXPECT_FALSE(place.FinishReport());
    EXPECT_EQ(place.failure(), "cannot write /out/x.c.htm: Input/output error");
    place.RemoveReportPages();
    EXPECT_TRUE(place.SaveRecord().ok());
  }
  EXPECT_EQ(files.files.at("/out/x.c.htm").bytes, before.at("/out/x.c.htm").bytes);
  EXPECT_EQ(files.files.count("/out/x.c.htm.new"), 0u);
  EXPECT_EQ(RunInto(files, {"x.c"}), (Names{{"x.c.htm"}}));

  // A page set whose writing fails leaves the old set as it was.
  files.fail_write = files.writes + 2;
  {
    FolderPlace place(files, "/out", nullptr);
    place.BeginReport("y.c");
    for (PageRole role : {PageRole::kFrameset, PageRole::kIndex, PageRole::kSource}) {
      ReportPlace::Page page = place.CreatePage(".htm", role);
      ASSERT_NE(page.sink, nullptr);
      page.sink->Write("new");
      page.sink->Close();
    }
    place.RemoveReportPages();
  }
  for (const char* name : {"/out/y.c.htm", "/out/y.c.index.htm", "/out/y.c.source.htm"}) {
    EXPECT_EQ(files.files.at(name).bytes, before.at(name).bytes) << name;
    EXPECT_EQ(files.files.at(name).number, before.at(name).number) << name;
  }
  EXPECT_EQ(files.OpenFiles(), 0);
}

TEST(OutputPlaces, StandardOutputTakesOnePageWithLinksIntoItself) {
  StandardOutputPlace place(stdout);
  const ReportPlace::Page page = place.CreatePage(".htm", PageRole::kReport);
  EXPECT_NE(page.sink, nullptr);
  // An empty file name leaves a link with just its fragment, which points into the same page. A
  // second page would have nowhere to go, so it gets no sink.
  EXPECT_EQ(place.FileNameOf(page.path), "");
  EXPECT_EQ(place.CreatePage(".htm", PageRole::kFrameset).sink, nullptr);
}

}  // namespace
}  // namespace brenok
