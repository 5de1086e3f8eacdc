#include "cli/output_places.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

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
  place.OpenReport(page.path, 0);
  place.OpenReport("", 0);  // a report whose page could not be made
  EXPECT_EQ(announced, std::vector<std::string>{page.path});
}

TEST(OutputPlaces, AFolderThatCannotTakeFilesGivesNoPage) {
  TempDir folder;
  const std::unique_ptr<FileSystem> files = MakeSystemFileSystem();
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

TEST(OutputPlaces, StandardOutputTakesOnePageWithLinksIntoItself) {
  StandardOutputPlace place(stdout);
  const ReportPlace::Page page = place.CreatePage(".htm", PageRole::kReport);
  EXPECT_NE(page.sink, nullptr);
  EXPECT_EQ(place.FileNameOf(page.path), "");
  EXPECT_EQ(place.CreatePage(".htm", PageRole::kFrameset).sink, nullptr);
}

}  // namespace
}  // namespace brenok
