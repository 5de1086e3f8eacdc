/*
 * Checks the system file service on a real Windows disk, and through it the temporary report files
 * and the source tree walk. Tests that make files work in a scratch folder and call the service
 * from MakeSystemFileSystem. What they set up or read back mostly goes another way, through Win32
 * calls, WriteFileBytes and ReadFileBytes, so that the service is not judged by its own answers
 * alone. Paths are UTF-8 strings and are made wide only where a test calls Win32 itself. Steps
 * within a test build on each other: a file created in one is listed, read, replaced or removed in
 * a later one.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/long_path_win32.h"
#include "platform/path_names.h"
#include "platform/wide_string_win32.h"
#include "project/source_tree.h"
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

TEST(WindowsFileSystem, SystemTempFolderIsTheSystemsWithItsBackslash) {
  auto files = MakeSystemFileSystem();
  EXPECT_EQ(files->Separator(), '\\');
  const std::string folder = files->SystemTempFolder();
  char ansi[MAX_PATH + 1] = {};
  // GetTempPathA returns 0 on failure, and the buffer would then still be empty. On success its
  // path ends in a backslash, which the service must keep.
  ASSERT_NE(GetTempPathA(sizeof ansi, ansi), 0u);
  EXPECT_EQ(folder, ansi);
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '\\');
  EXPECT_TRUE(files->IsFolder(folder));
}

// Creation has to tell three outcomes apart: a new file, a name already taken by a file or a
// folder, and a failure such as a missing parent folder, where no other name in it would help.
TEST(WindowsFileSystem, CreatesOnlyNewFilesAndDeletesOnlyFiles) {
  // The folder's name goes beyond ASCII, so the paths below also test the conversion between UTF-8
  // and wide names.
  ScratchFolder folder("brenok 一時");
  auto files = MakeSystemFileSystem();
  const std::string path = folder.Child("~ks1F3.htm");

  FileSystem::Created created = files->CreateNewFile(path, FileSystem::Access::kOwnerOnly);
  ASSERT_EQ(created.status, FileSystem::CreateStatus::kCreated);
  ASSERT_NE(created.file, nullptr);
  // These four bytes are not valid UTF-8 and end in a full Windows line end. A stream in text mode
  // would turn the \n into \r\n and leave five bytes, and a character conversion would change the
  // first two.
  EXPECT_TRUE(created.file->Write("\x82\xA0\r\n"));
  EXPECT_TRUE(created.file->Close());
  // Closing twice is allowed, and the second call reports success as well.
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
  EXPECT_EQ(testing::EntryNames(*files, folder.path()),
            (std::vector<std::string>{"~ks1F3.htm", "~ks2.htm"}));
  std::vector<FolderEntry> entries;
  EXPECT_EQ(files->ListFolder(folder.Child("missing"), entries).code, FileStatus::Code::kNotFound);
  EXPECT_TRUE(entries.empty());

  // A folder is refused by its kind, not reported as missing, so the caller learns that the name
  // is still in use.
  EXPECT_EQ(files->RemoveFile(folder.Child("~ks2.htm")).code,  // a folder
            FileStatus::Code::kNotRegular);
  EXPECT_TRUE(files->RemoveFile(path).ok());
  EXPECT_FALSE(files->Exists(path));
  EXPECT_EQ(files->RemoveFile(path).code, FileStatus::Code::kNotFound);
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
  // Searching backwards from position 0 can match only at the start, so a result of 0 means that
  // the path begins with this prefix.
  EXPECT_EQ(page.path.rfind(folder + "\\~ks", 0), 0u) << page.path;
  EXPECT_TRUE(page.path.ends_with(".htm")) << page.path;
  const std::string name = FileNameOf(page.path, files->Separator());
  EXPECT_EQ(name.find('\\'), std::string::npos);
  EXPECT_TRUE(page.sink->Write("<html>"));
  // The page is closed before it is read back and before the clean-up below, since Windows can
  // refuse to open or delete a file that is still held open.
  EXPECT_TRUE(page.sink->Close());
  EXPECT_EQ(ReadFileBytes(page.path), "<html>");

  // Windows matches names without regard to letter case: so does the clean-up.
  for (const char* other :
       {"~ks12.txt", "~KS99.TXT", "~Ks1.Htm", "~ks12.TMP", "~ks13.tmp", "ks12.htm"}) {
    WriteFileBytes(folder + "\\" + other, "x");
  }
  // Four files go: the page made above and ~ks12.txt, ~KS99.TXT and ~Ks1.Htm. The two .tmp files
  // stay because of their ending, and ks12.htm because it lacks the tilde.
  DeleteTempReports(options, *files);
  // The expected names stand in byte order, where "k" comes before "~"; a name added here has to
  // keep to that order.
  EXPECT_EQ(testing::EntryNames(*files, folder),
            (std::vector<std::string>{"ks12.htm", "~ks12.TMP", "~ks13.tmp"}));

  // A folder written with "/" gives paths with "\\" throughout.
  std::string forward = folder;
  std::replace(forward.begin(), forward.end(), '\\', '/');
  options.OutputPath = forward;
  ReportPlace::Page named_forward = CreateTempReportFile(".txt", options, *files, clock, feedback);
  ASSERT_NE(named_forward.sink, nullptr);
  EXPECT_EQ(named_forward.path.rfind(folder + "\\~ks", 0), 0u) << named_forward.path;
  named_forward.sink->Close();

  // This folder was never made, so the option is passed over and the system's own temporary folder
  // is used.
  options.OutputPath = scratch.Child("removed since");
  EXPECT_EQ(ResolveTempFolder(options, *files), files->SystemTempFolder());
}

// Files read one after another into one buffer: each gives its own bytes
// whatever the buffer held before; what is not a file on disk gives none,
// and the reason says why.
TEST(WindowsFileSystem, ReadsFilesOnDiskWholeIntoTheReusedBuffer) {
  ScratchFolder folder;
  auto files = MakeSystemFileSystem();
  std::string large;
  for (int i = 0; large.size() < 300'000; ++i) large += "line " + std::to_string(i) + "\r\n";
  WriteFileBytes(folder.Child("large.c"), large);
  WriteFileBytes(folder.Child("small.c"), "int x;\n");
  WriteFileBytes(folder.Child("empty.c"), "");
  ASSERT_TRUE(CreateDirectoryW(WideFromUtf8(folder.Child("sub.c")).c_str(), nullptr));
  using Code = FileStatus::Code;
  // The order of the cases matters. The folder comes straight after the large file and must leave
  // none of its 300,000 bytes in the buffer, and small.c is read again after two refused devices.
  const struct {
    std::string path;
    Code code;
    std::string bytes;
  } cases[] = {
      {folder.Child("small.c"), Code::kOk, "int x;\n"},
      {folder.Child("large.c"), Code::kOk, large},
      {folder.Child("sub.c"), Code::kNotRegular, ""},
      {folder.Child("empty.c"), Code::kOk, ""},
      {"NUL", Code::kNotRegular, ""},
      {"\\\\.\\NUL", Code::kNotRegular, ""},
      {folder.Child("small.c"), Code::kOk, "int x;\n"},
      {folder.Child("missing.c"), Code::kNotFound, ""},
  };
  ReadBuffer buffer;
  for (const auto& c : cases) {
    const FileStatus status = files->ReadFile(c.path, size_t{1} << 30, buffer);
    EXPECT_EQ(status.code, c.code) << c.path << ": " << status.reason;
    // Comparing the two truth values checks both directions: a success carries no reason, and a
    // failure must carry one.
    EXPECT_EQ(status.ok(), status.reason.empty()) << c.path;
    EXPECT_EQ(buffer.bytes(), c.bytes) << c.path;
  }
  // The console is no file either (where there is none, it does not open).
  EXPECT_FALSE(files->ReadFile("CON", size_t{1} << 30, buffer).ok());
  // The reason is the wording POSIX uses, not the text of a Windows error message.
  EXPECT_EQ(files->ReadFile(folder.Child("missing.c"), 10, buffer).reason,
            "No such file or directory");
  // The file holds 7 bytes, one more than the limit. It is refused whole, not cut to its first 6
  // bytes.
  EXPECT_EQ(files->ReadFile(folder.Child("small.c"), 6, buffer).code, Code::kTooLarge);
  EXPECT_EQ(buffer.size(), 0u);
}

// The walk's view of a folder: every entry with its own kind; the replacing
// write of a page; folders removed only when empty.
TEST(WindowsFileSystem, ListsStatsAndRenamesOver) {
  ScratchFolder folder("brenok 一覧");
  auto files = MakeSystemFileSystem();
  WriteFileBytes(folder.Child("a.c"), "int a;\n");
  ASSERT_TRUE(CreateDirectoryW(WideFromUtf8(folder.Child("sub")).c_str(), nullptr));
  std::vector<FolderEntry> entries;
  ASSERT_TRUE(files->ListFolder(folder.path(), entries).ok());
  // The test relies on no order in the listing, so it sorts by name before it looks at entries by
  // index.
  std::sort(entries.begin(), entries.end(),
            [](const FolderEntry& x, const FolderEntry& y) { return x.name < y.name; });
  // A count of two also shows that "." and ".." are left out, and it guards the indexing below.
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, "a.c");
  EXPECT_EQ(entries[0].kind, FileKind::kFile);
  EXPECT_EQ(entries[1].name, "sub");
  EXPECT_EQ(entries[1].kind, FileKind::kFolder);

  FileInfo info;
  ASSERT_TRUE(files->Stat(folder.Child("a.c"), FileSystem::Links::kFollow, info).ok());
  EXPECT_EQ(info.kind, FileKind::kFile);
  EXPECT_EQ(info.size, 7u);
  EXPECT_NE(info.modified, 0);
  FileInfo sub;
  ASSERT_TRUE(files->Stat(folder.Child("sub"), FileSystem::Links::kDoNotFollow, sub).ok());
  EXPECT_EQ(sub.kind, FileKind::kFolder);
  // Device and number together identify an entry. Both entries lie on the same volume, so it is
  // the number that has to differ.
  EXPECT_NE(std::pair(sub.device, sub.number), std::pair(info.device, info.number));
  EXPECT_EQ(files->Stat(folder.Child("gone.c"), FileSystem::Links::kFollow, info).code,
            FileStatus::Code::kNotFound);

  WriteFileBytes(folder.Child("page.htm"), "old");
  WriteFileBytes(folder.Child("page.htm.new"), "new");
  // The target exists already, a case in which a plain Windows move fails, so the service has to
  // ask for replacement.
  ASSERT_TRUE(files->RenameOver(folder.Child("page.htm.new"), folder.Child("page.htm")).ok());
  EXPECT_EQ(ReadFileBytes(folder.Child("page.htm")), "new");
  EXPECT_FALSE(files->Exists(folder.Child("page.htm.new")));

  WriteFileBytes(folder.Child("sub\\x"), "");
  EXPECT_FALSE(files->RemoveEmptyFolder(folder.Child("sub")).ok());
  EXPECT_TRUE(files->IsFolder(folder.Child("sub")));
  ASSERT_TRUE(files->RemoveFile(folder.Child("sub\\x")).ok());
  EXPECT_TRUE(files->RemoveEmptyFolder(folder.Child("sub")).ok());
  EXPECT_FALSE(files->Exists(folder.Child("sub")));
}

// Paths longer than MAX_PATH, and the \\?\ and \\.\ prefixes, work in every
// file service: folders are made, files created, listed, read, found by the
// tree walk and deleted.
TEST(WindowsFileSystem, LongPathsAndPrefixedPathsWorkEverywhere) {
  ScratchFolder scratch("brenok 長い");
  auto files = MakeSystemFileSystem();
  std::string deep = scratch.path();
  // Each level adds 33 or 34 characters, 399 in all, which takes the path well past MAX_PATH (260)
  // while every single name stays far below the limit for one component.
  for (int i = 1; i <= 12; ++i) deep += "\\folder with a rather long name " + std::to_string(i);
  ASSERT_GT(deep.size(), 300u);
  // One call has to make all twelve levels, as none of them exists yet.
  const FileStatus made = files->MakeFolders(deep);
  ASSERT_TRUE(made.ok()) << made.reason;
  EXPECT_TRUE(files->IsFolder(deep));
  const std::string source = deep + "\\deep.c";
  FileSystem::Created created = files->CreateNewFile(source, FileSystem::Access::kOwnerOnly);
  ASSERT_EQ(created.status, FileSystem::CreateStatus::kCreated) << created.error;
  EXPECT_TRUE(created.file->Write("int f() {\n}\n"));
  EXPECT_TRUE(created.file->Close());
  EXPECT_TRUE(files->Exists(source));
  EXPECT_EQ(testing::EntryNames(*files, deep), (std::vector<std::string>{"deep.c"}));
  ReadBuffer buffer;
  ASSERT_TRUE(files->ReadFile(source, size_t{1} << 30, buffer).ok());
  EXPECT_EQ(buffer.bytes(), "int f() {\n}\n");
  // The path steps up from the deepest folder and back into it by name, so resolving the ".." must
  // give the same path again, even at this length.
  EXPECT_EQ(FullWindowsPath(deep + "\\..\\" + FileNameOf(deep, '\\')), deep);

  const SourceTree tree = WalkSourceTree({scratch.path()}, Options(), "", *files);
  ASSERT_EQ(tree.files.size(), 1u);
  EXPECT_TRUE(tree.unlisted.empty());
  EXPECT_EQ(tree.files[0].source_path, source);
  EXPECT_EQ(tree.files[0].size, 12u);
  // Only the twelve nested folders are counted; the scratch folder where the walk starts is not
  // among them.
  EXPECT_EQ(tree.folders.size(), 12u);
  // A folder named with "/" shows its sources with "\" throughout.
  std::string forward = scratch.path();
  std::replace(forward.begin(), forward.end(), '\\', '/');
  const SourceTree named_forward = WalkSourceTree({forward}, Options(), "", *files);
  ASSERT_EQ(named_forward.files.size(), 1u);
  EXPECT_EQ(named_forward.files[0].source_path, source);
  // The source has to go first, because the loop at the end removes folders with RemoveDirectoryW,
  // which takes only empty ones.
  EXPECT_TRUE(files->RemoveFile(source).ok());
  EXPECT_FALSE(files->Exists(source));

  // The prefixed forms name the same folders; full paths keep the prefix.
  for (const std::string& prefixed :
       {"\\\\?\\" + scratch.Child("eight"), "\\\\.\\" + scratch.Child("nine")}) {
    SCOPED_TRACE(prefixed);
    const FileStatus made_prefixed = files->MakeFolders(prefixed + "\\sub");
    ASSERT_TRUE(made_prefixed.ok()) << made_prefixed.reason;
    EXPECT_EQ(files->FullPath(prefixed), prefixed);
    EXPECT_EQ(
        files->CreateNewFile(prefixed + "\\sub\\~ks1.htm", FileSystem::Access::kOwnerOnly).status,
        FileSystem::CreateStatus::kCreated);
    EXPECT_EQ(testing::EntryNames(*files, prefixed + "\\sub"),
              (std::vector<std::string>{"~ks1.htm"}));
    EXPECT_TRUE(files->RemoveFile(prefixed + "\\sub\\~ks1.htm").ok());
  }
  // Looking the folders up by their plain names proves that the prefixed calls made them inside
  // the scratch folder and nowhere else.
  EXPECT_TRUE(files->IsFolder(scratch.Child("eight\\sub")));
  EXPECT_TRUE(files->IsFolder(scratch.Child("nine\\sub")));
  // The deep folders go (the scratch folder's removal might not reach them).
  for (std::string folder = deep; folder.size() > scratch.path().size();
       folder.erase(folder.rfind('\\'))) {
    // The loop starts at the deepest folder and cuts off one name per pass, so each folder is
    // empty when its turn comes. It stops at the scratch folder's own path, after twelve removals.
    EXPECT_TRUE(RemoveDirectoryW(WidePath(folder).c_str())) << folder;
  }
}

// Paths through a device name are neither looked at nor read: the walk
// lists them with this reason.
TEST(WindowsFileSystem, DeviceNamesAreNeitherLookedAtNorRead) {
  ScratchFolder scratch("brenok");
  const std::unique_ptr<FileSystem> files = MakeSystemFileSystem();
  // The names cover a device with an extension, one used as a folder within the path, and both
  // letter cases.
  for (const char* name : {"aux.c", "con\\x.c", "NUL", "COM1.c", "lpt1", "PRN.java"}) {
    FileInfo info;
    const FileStatus status = files->Stat(scratch.Child(name), FileSystem::Links::kFollow, info);
    EXPECT_FALSE(status.ok()) << name;
    // None of these entries was created, so a failure alone would prove little. The reason shows
    // that the name itself was refused, not that the file was missing.
    EXPECT_EQ(status.reason, kWindowsDeviceReason) << name;
    ReadBuffer buffer;
    EXPECT_EQ(files->ReadFile(scratch.Child(name), 100, buffer).reason, kWindowsDeviceReason);
  }
}

}  // namespace
}  // namespace brenok
