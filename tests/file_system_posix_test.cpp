// The POSIX file service on the real disk: reading sources (only regular
// files, never waiting, never past the size at the open), listing, stating
// and the replacing rename.

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/file_system.h"
#include "support/temp_dir.h"

namespace brenok {
namespace {

using Code = FileStatus::Code;

constexpr size_t kMaxBytes = size_t{1} << 30;

// Reads `path` within a few seconds. A FIFO blocked in open is released by
// opening its other end, so that a regression fails instead of hanging the
// test program.
FileStatus ReadWithin(FileSystem& files, const std::string& path, size_t max_bytes,
                      ReadBuffer& buffer) {
  auto read =
      std::async(std::launch::async, [&] { return files.ReadFile(path, max_bytes, buffer); });
  if (read.wait_for(std::chrono::seconds(5)) == std::future_status::timeout) {
    ADD_FAILURE() << "reading " << path << " waits";
    const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK);
    FileStatus status = read.get();
    if (fd >= 0) ::close(fd);
    return status;
  }
  return read.get();
}

// Files read one after another into one buffer: each gives its own bytes
// whatever the buffer held before; what is no regular file gives none,
// without waiting, and the reason says why.
TEST(PosixFileSystem, ReadsRegularFilesWholeIntoTheReusedBuffer) {
  testing::TempDir dir;
  auto files = MakeSystemFileSystem();
  std::string large;
  for (int i = 0; large.size() < 3'000'000; ++i) large += "line " + std::to_string(i) + "\n";
  testing::WriteFileBytes(dir / "large.c", large);
  testing::WriteFileBytes(dir / "small.c", "int x;\n");
  testing::WriteFileBytes(dir / "empty.c", "");
  ASSERT_EQ(::mkfifo((dir / "p.c").c_str(), 0600), 0);
  ASSERT_EQ(::mkdir((dir / "folder.c").c_str(), 0700), 0);
  ASSERT_EQ(::symlink("/dev/zero", (dir / "z.c").c_str()), 0);
  ASSERT_EQ(::symlink("/dev/urandom", (dir / "u.c").c_str()), 0);
  ASSERT_EQ(::symlink((dir / "small.c").c_str(), (dir / "link.c").c_str()), 0);
  ASSERT_EQ(::symlink((dir / "p.c").c_str(), (dir / "fifo-link.c").c_str()), 0);
  testing::WriteFileBytes(dir / "locked.c", "int y;\n");
  ASSERT_EQ(::chmod((dir / "locked.c").c_str(), 0), 0);
  const bool root = ::geteuid() == 0;  // who may read anything

  const struct {
    const char* name;
    Code code;
    std::string bytes;
    std::string reason;
  } cases[] = {
      {"small.c", Code::kOk, "int x;\n", ""},
      {"large.c", Code::kOk, large, ""},
      {"small.c", Code::kOk, "int x;\n", ""},
      {"p.c", Code::kNotRegular, "", "not a regular file"},
      {"empty.c", Code::kOk, "", ""},
      {"large.c", Code::kOk, large, ""},
      {"folder.c", Code::kNotRegular, "", "not a regular file"},
      {"link.c", Code::kOk, "int x;\n", ""},
      {"z.c", Code::kNotRegular, "", "not a regular file"},
      {"u.c", Code::kNotRegular, "", "not a regular file"},
      {"fifo-link.c", Code::kNotRegular, "", "not a regular file"},
      {"missing.c", Code::kNotFound, "", "No such file or directory"},
      {"small.c/x.c", Code::kNotFound, "", "Not a directory"},
      {"locked.c", root ? Code::kOk : Code::kFailed, root ? "int y;\n" : "",
       root ? "" : "Permission denied"},
  };
  ReadBuffer buffer;
  for (const auto& c : cases) {
    const FileStatus status = ReadWithin(*files, dir / c.name, kMaxBytes, buffer);
    EXPECT_EQ(status.code, c.code) << c.name;
    EXPECT_EQ(status.reason, c.reason) << c.name;
    EXPECT_EQ(buffer.bytes(), c.bytes) << c.name;
  }
}

// A read takes no more than its limit allows, and no more than the file
// held when it was opened.
TEST(PosixFileSystem, ReadsNoFurtherThanTheLimitOrTheSizeAtTheOpen) {
  testing::TempDir dir;
  auto files = MakeSystemFileSystem();
  testing::WriteFileBytes(dir / "a.c", std::string(1000, 'a'));
  ReadBuffer buffer;
  EXPECT_EQ(files->ReadFile(dir / "a.c", 999, buffer).code, Code::kTooLarge);
  EXPECT_EQ(buffer.size(), 0u);
  EXPECT_TRUE(files->ReadFile(dir / "a.c", 1000, buffer).ok());
  EXPECT_EQ(buffer.size(), 1000u);

#ifdef __linux__
  // Files whose size says nothing of their bytes: read to their end, or
  // refused at the limit however much they would give.
  ASSERT_TRUE(files->ReadFile("/proc/self/status", kMaxBytes, buffer).ok());
  EXPECT_NE(buffer.bytes().find("Pid:"), std::string_view::npos);
  EXPECT_EQ(files->ReadFile("/proc/self/status", 10, buffer).code, Code::kTooLarge);
  ASSERT_EQ(::symlink("/proc/self/pagemap", (dir / "pagemap.c").c_str()), 0);
  EXPECT_EQ(ReadWithin(*files, dir / "pagemap.c", 1 << 20, buffer).code, Code::kTooLarge);
#endif

  // A file still being written: the read ends at the size it had.
  testing::WriteFileBytes(dir / "g.c", std::string(1 << 20, 'y'));
  std::atomic<bool> stop = false;
  std::thread writer([&] {
    const int fd = ::open((dir / "g.c").c_str(), O_WRONLY | O_APPEND);
    const std::string more(1 << 16, 'y');
    while (!stop && ::write(fd, more.data(), more.size()) > 0) {
    }
    ::close(fd);
  });
  const FileStatus growing = ReadWithin(*files, dir / "g.c", kMaxBytes, buffer);
  struct stat after;
  ASSERT_EQ(::stat((dir / "g.c").c_str(), &after), 0);
  stop = true;
  writer.join();
  EXPECT_TRUE(growing.ok()) << growing.reason;
  EXPECT_GE(buffer.size(), size_t{1} << 20);
  EXPECT_LE(buffer.size(), static_cast<size_t>(after.st_size));
}

// The walk's view of a folder: every entry with its own kind, links to
// folders as links; what a link leads to only when asked.
TEST(PosixFileSystem, ListsAndStatsWithoutFollowingLinksToFolders) {
  testing::TempDir dir;
  auto files = MakeSystemFileSystem();
  testing::WriteFileBytes(dir / "a.c", "int a;\n");
  ASSERT_EQ(mkdir((dir / "sub").c_str(), 0700), 0);
  ASSERT_EQ(symlink("sub", (dir / "to-sub").c_str()), 0);
  ASSERT_EQ(symlink("a.c", (dir / "to-a.c").c_str()), 0);
  ASSERT_EQ(symlink("none", (dir / "dangling.c").c_str()), 0);
  ASSERT_EQ(mkfifo((dir / "fifo.c").c_str(), 0600), 0);

  std::vector<FolderEntry> entries;
  ASSERT_TRUE(files->ListFolder(dir.path(), entries).ok());
  std::map<std::string, FileKind> kinds;
  for (const FolderEntry& entry : entries) kinds[entry.name] = entry.kind;
  EXPECT_EQ(kinds, (std::map<std::string, FileKind>{{"a.c", FileKind::kFile},
                                                    {"dangling.c", FileKind::kLink},
                                                    {"fifo.c", FileKind::kOther},
                                                    {"sub", FileKind::kFolder},
                                                    {"to-a.c", FileKind::kLink},
                                                    {"to-sub", FileKind::kLink}}));
  const FileStatus missing = files->ListFolder(dir / "none", entries);
  EXPECT_EQ(missing.code, FileStatus::Code::kNotFound);
  EXPECT_EQ(missing.reason, "No such file or directory");
  EXPECT_TRUE(entries.empty());
  EXPECT_EQ(files->ListFolder(dir / "a.c", entries).reason, "Not a directory");

  FileInfo file;
  ASSERT_TRUE(files->Stat(dir / "to-a.c", FileSystem::Links::kFollow, file).ok());
  EXPECT_EQ(file.kind, FileKind::kFile);
  EXPECT_EQ(file.size, 7u);
  EXPECT_NE(file.modified, 0);
  EXPECT_NE(file.stamp, 0u);
  FileInfo same;
  ASSERT_TRUE(files->Stat(dir / "a.c", FileSystem::Links::kDoNotFollow, same).ok());
  EXPECT_EQ(std::pair(same.device, same.number), std::pair(file.device, file.number));
  EXPECT_EQ(same.stamp, file.stamp);
  FileInfo link;
  ASSERT_TRUE(files->Stat(dir / "to-sub", FileSystem::Links::kDoNotFollow, link).ok());
  EXPECT_EQ(link.kind, FileKind::kLink);
  ASSERT_TRUE(files->Stat(dir / "to-sub", FileSystem::Links::kFollow, link).ok());
  EXPECT_EQ(link.kind, FileKind::kFolder);
  EXPECT_EQ(files->Stat(dir / "dangling.c", FileSystem::Links::kFollow, link).code,
            FileStatus::Code::kNotFound);

  // A write changes the stamp even when the size and time stay.
  testing::WriteFileBytes(dir / "a.c", "int b;\n");
  ASSERT_TRUE(files->Stat(dir / "a.c", FileSystem::Links::kFollow, same).ok());
  EXPECT_NE(same.stamp, file.stamp);
}

// The replacing write of a page: the new file takes the old one's name in
// one step; folders are removed only when empty.
TEST(PosixFileSystem, RenamesOverAndRemovesEmptyFoldersOnly) {
  testing::TempDir dir;
  auto files = MakeSystemFileSystem();
  testing::WriteFileBytes(dir / "page.htm", "old");
  testing::WriteFileBytes(dir / "page.htm.new", "new");
  ASSERT_TRUE(files->RenameOver(dir / "page.htm.new", dir / "page.htm").ok());
  EXPECT_EQ(testing::ReadFileBytes(dir / "page.htm"), "new");
  EXPECT_FALSE(files->Exists(dir / "page.htm.new"));
  EXPECT_EQ(files->RenameOver(dir / "page.htm.new", dir / "page.htm").code,
            FileStatus::Code::kNotFound);

  ASSERT_TRUE(files->MakeFolders(dir / "a/b").ok());
  testing::WriteFileBytes(dir / "a/b/x", "");
  const FileStatus full = files->RemoveEmptyFolder(dir / "a/b");
  EXPECT_FALSE(full.ok());
  EXPECT_EQ(full.reason, "Directory not empty");
  EXPECT_TRUE(files->IsFolder(dir / "a/b"));
  ASSERT_TRUE(files->RemoveFile(dir / "a/b/x").ok());
  EXPECT_TRUE(files->RemoveEmptyFolder(dir / "a/b").ok());
  EXPECT_FALSE(files->Exists(dir / "a/b"));
  EXPECT_EQ(files->RemoveEmptyFolder(dir / "page.htm").reason, "Not a directory");
}

TEST(PosixFileSystem, CreatesANewFolderOnlyWhereNoEntryIsAndForItsOwnerOnly) {
  testing::TempDir dir;
  auto files = MakeSystemFileSystem();
  using Status = FileSystem::CreateStatus;
  std::string error;
  ASSERT_EQ(files->CreateNewFolder(dir / "~ks1", error), Status::kCreated);
  struct stat st;
  ASSERT_EQ(::stat((dir / "~ks1").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // A folder, a file or a link planted under the name (even one to
  // nothing) is never taken.
  testing::WriteFileBytes(dir / "~ks2", "");
  ASSERT_EQ(::symlink((dir / "elsewhere").c_str(), (dir / "~ks3").c_str()), 0);
  for (const char* taken : {"~ks1", "~ks2", "~ks3"}) {
    EXPECT_EQ(files->CreateNewFolder(dir / taken, error), Status::kExists) << taken;
  }
  EXPECT_FALSE(files->Exists(dir / "elsewhere"));
  EXPECT_EQ(files->CreateNewFolder(dir / "none/~ks4", error), Status::kFailed);
  EXPECT_EQ(error, "No such file or directory");
}

}  // namespace
}  // namespace brenok
