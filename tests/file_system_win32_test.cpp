#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/wide_string_win32.h"
#include "report/temp_files.h"
#include "support/analysis_helpers.h"
#include "support/platform_fakes.h"
#include "support/scratch_folder_win32.h"
#include "support/temp_dir.h"

namespace brenok {
namespace {

using testing::ReadFileBytes;
using testing::ScratchFolder;
using testing::WriteFileBytes;

std::vector<std::string> Sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

TEST(WindowsFileSystem, SystemTempFolderIsTheSystemsWithItsBackslash) {
  auto files = MakeSystemFileSystem();
  EXPECT_EQ(files->Separator(), '\\');
  const std::string folder = files->SystemTempFolder();
  char ansi[MAX_PATH + 1] = {};
  ASSERT_NE(GetTempPathA(sizeof ansi, ansi), 0u);
  EXPECT_EQ(folder, ansi);
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '\\');
  EXPECT_TRUE(files->IsFolder(folder));
}

TEST(WindowsFileSystem, CreatesOnlyNewFilesAndDeletesOnlyFiles) {
  ScratchFolder folder("brenok 一時");
  auto files = MakeSystemFileSystem();
  const std::string path = folder.Child("~ks1F3.htm");

  FileSystem::Created created = files->CreateNewFile(path, FileSystem::Access::kOwnerOnly);
  ASSERT_EQ(created.status, FileSystem::CreateStatus::kCreated);
  ASSERT_NE(created.file, nullptr);
  EXPECT_TRUE(created.file->Write("\x82\xA0\r\n"));
  EXPECT_TRUE(created.file->Close());
  EXPECT_TRUE(created.file->Close());
  EXPECT_EQ(ReadFileBytes(path), "\x82\xA0\r\n");

  EXPECT_EQ(files->CreateNewFile(path, FileSystem::Access::kOwnerOnly).status,
            FileSystem::CreateStatus::kExists);
  EXPECT_EQ(ReadFileBytes(path), "\x82\xA0\r\n");  // untouched
  ASSERT_TRUE(CreateDirectoryW(WideFromUtf8(folder.Child("~ks2.htm")).c_str(), nullptr));
  EXPECT_EQ(files->CreateNewFile(folder.Child("~ks2.htm"), FileSystem::Access::kOwnerOnly).status,
            FileSystem::CreateStatus::kExists);
  EXPECT_EQ(files->CreateNewFile(folder.Child("missing\\~ks3.htm"), FileSystem::Access::kOwnerOnly)
                .status,
            FileSystem::CreateStatus::kFailed);

  EXPECT_TRUE(files->IsFolder(folder.path()));
  EXPECT_FALSE(files->IsFolder(path));
  EXPECT_TRUE(files->Exists(path));
  EXPECT_EQ(Sorted(files->ListFolder(folder.path())),
            (std::vector<std::string>{"~ks1F3.htm", "~ks2.htm"}));
  EXPECT_TRUE(files->ListFolder(folder.Child("missing")).empty());

  EXPECT_FALSE(files->DeleteFile(folder.Child("~ks2.htm")));  // a folder
  EXPECT_TRUE(files->DeleteFile(path));
  EXPECT_FALSE(files->Exists(path));
  EXPECT_FALSE(files->DeleteFile(path));
}

// The temporary report files on the real file system: names, the "\"
// separator, and the clean-up that leaves other files alone.
TEST(WindowsFileSystem, TemporaryReportFilesEndToEnd) {
  ScratchFolder scratch("brenok");
  const std::string folder = scratch.Child("work.tmp");  // ".tmp" in the folder stays
  ASSERT_TRUE(CreateDirectoryW(WideFromUtf8(folder).c_str(), nullptr));
  Options options;
  options.OutputPath = folder;
  auto files = MakeSystemFileSystem();
  testing::FakeClock clock(100);  // pauses end at once
  testing::RecordingFeedback feedback;

  EXPECT_EQ(ResolveTempFolder(options, *files), folder);
  ReportPlace::Page page = CreateTempReportFile(".htm", options, *files, clock, feedback);
  ASSERT_NE(page.sink, nullptr);
  EXPECT_EQ(page.path.rfind(folder + "\\~ks", 0), 0u) << page.path;
  EXPECT_TRUE(page.path.ends_with(".htm")) << page.path;
  const std::string name = FileNameOf(page.path, files->Separator());
  EXPECT_EQ(name.find('\\'), std::string::npos);
  EXPECT_TRUE(page.sink->Write("<html>"));
  EXPECT_TRUE(page.sink->Close());
  EXPECT_EQ(ReadFileBytes(page.path), "<html>");

  // Windows matches names without regard to letter case: so does the clean-up.
  for (const char* other :
       {"~ks12.txt", "~KS99.TXT", "~Ks1.Htm", "~ks12.TMP", "~ks13.tmp", "ks12.htm"}) {
    WriteFileBytes(folder + "\\" + other, "x");
  }
  DeleteTempReports(options, *files);
  EXPECT_EQ(Sorted(files->ListFolder(folder)),
            (std::vector<std::string>{"ks12.htm", "~ks12.TMP", "~ks13.tmp"}));

  options.OutputPath = scratch.Child("removed since");
  EXPECT_EQ(ResolveTempFolder(options, *files), files->SystemTempFolder());
}

}  // namespace
}  // namespace brenok
