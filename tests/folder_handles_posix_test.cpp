// The POSIX file service's cache of open folders: paths past the system's
// limit, folders removed or moved under it, the descriptor limit, and
// several threads at once.

#include "platform/folder_handles_posix.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <string>
#include <thread>
#include <vector>

#include "platform/file_system.h"
#include "support/temp_dir.h"

namespace brenok {
namespace {

using Code = FileStatus::Code;

// How many descriptors the process has open.
int OpenDescriptors() {
  int count = 0;
  DIR* dir = ::opendir("/proc/self/fd");
  if (dir == nullptr) return -1;
  while (::readdir(dir) != nullptr) ++count;
  ::closedir(dir);
  return count - 3;  // ".", ".." and the listing's own
}

std::string Read(FileSystem& files, const std::string& path) {
  ReadBuffer buffer;
  const FileStatus status = files.ReadFile(path, 1 << 20, buffer);
  return status.ok() ? std::string(buffer.bytes()) : "(" + status.reason + ")";
}

bool Write(FileSystem& files, const std::string& path, const std::string& bytes) {
  FileSystem::Created created = files.CreateNewFile(path, FileSystem::Access::kUserDefault);
  return created.file && created.file->Write(bytes) && created.file->Close();
}

// A folder deep enough in `dir` that the paths below it go through the
// cache (shallow ones are walked by the system as they are).
std::string DeepFolder(FileSystem& files, const testing::TempDir& dir) {
  std::string path = dir.path();
  for (int i = 0; i < 20; ++i) path += "/d";
  EXPECT_TRUE(files.MakeFolders(path).ok());
  return path;
}

// A tree far deeper than a path may be long: every operation still reaches
// it, and everything made there can be taken down again, through the
// service alone.
TEST(FolderHandles, ReachesFilesWhosePathsPassTheSystemLimit) {
  testing::TempDir dir;
  auto files = MakeSystemFileSystem();
  std::vector<std::string> folders;  // from the top down
  std::string path = dir.path();
  for (int i = 0; i < 1500; ++i) folders.push_back(path += "/fold" + std::to_string(i % 10));
  const std::string& deepest = folders.back();
  ASSERT_GT(deepest.size(), size_t{PATH_MAX} * 2);
  ASSERT_TRUE(files->MakeFolders(deepest).ok());
  EXPECT_TRUE(files->IsFolder(deepest));
  EXPECT_TRUE(files->MakeFolders(deepest).ok());  // already there

  // Files at every depth, written and read back bottom up (the cache holds
  // none of the folders above at first) and top down.
  for (size_t i = folders.size(); i-- > 0;) {
    if (i % 100 == 0) {
      ASSERT_TRUE(Write(*files, folders[i] + "/x.c", std::to_string(i)));
    }
  }
  for (size_t i = 0; i < folders.size(); i += 100) {
    EXPECT_EQ(Read(*files, folders[i] + "/x.c"), std::to_string(i)) << i;
  }
  ASSERT_TRUE(Write(*files, deepest + "/page.new", "page"));
  EXPECT_EQ(files->CreateNewFile(deepest + "/page.new", FileSystem::Access::kUserDefault).status,
            FileSystem::CreateStatus::kExists);
  ASSERT_TRUE(files->RenameOver(deepest + "/page.new", deepest + "/page").ok());
  EXPECT_FALSE(files->Exists(deepest + "/page.new"));
  FileInfo info;
  ASSERT_TRUE(files->Stat(deepest + "/page", FileSystem::Links::kDoNotFollow, info).ok());
  EXPECT_EQ(info.size, 4u);
  std::vector<FolderEntry> entries;
  ASSERT_TRUE(files->ListFolder(deepest, entries).ok());
  EXPECT_EQ(entries.size(), 1u);
  std::string error;
  EXPECT_EQ(files->CreateNewFolder(deepest + "/new", error), FileSystem::CreateStatus::kCreated);
  EXPECT_EQ(files->RemoveEmptyFolder(deepest).reason, "Directory not empty");

  ASSERT_TRUE(files->RemoveFile(deepest + "/page").ok());
  ASSERT_TRUE(files->RemoveEmptyFolder(deepest + "/new").ok());
  for (size_t i = folders.size(); i-- > 0;) {
    if (i % 100 == 0) {
      ASSERT_TRUE(files->RemoveFile(folders[i] + "/x.c").ok()) << i;
    }
    ASSERT_TRUE(files->RemoveEmptyFolder(folders[i]).ok()) << i;
  }
  EXPECT_FALSE(files->Exists(folders.front()));
}

// A folder the cache held is removed, or moved away, and another one takes
// its name: what follows goes to the folder now under the name.
TEST(FolderHandles, FollowsAFolderReplacedBetweenCalls) {
  testing::TempDir dir;
  auto files = MakeSystemFileSystem();
  const std::string base = DeepFolder(*files, dir);
  const std::string sub = base + "/sub";
  const struct {
    const char* how;
    bool (*replace)(FileSystem&, const std::string&);
  } cases[] = {
      {"removed through the service",
       [](FileSystem& fs, const std::string& folder) {
         return fs.RemoveFile(folder + "/a").ok() && fs.RemoveEmptyFolder(folder).ok() &&
                fs.MakeFolders(folder).ok();
       }},
      {"removed by another program",
       [](FileSystem&, const std::string& folder) {
         return ::unlink((folder + "/a").c_str()) == 0 && ::rmdir(folder.c_str()) == 0 &&
                ::mkdir(folder.c_str(), 0700) == 0;
       }},
      {"moved away through the service",
       [](FileSystem& fs, const std::string& folder) {
         return fs.RenameOver(folder, folder + ".old").ok() && fs.MakeFolders(folder).ok();
       }},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(files->MakeFolders(sub).ok()) << c.how;
    ASSERT_TRUE(Write(*files, sub + "/a", "old")) << c.how;
    ASSERT_TRUE(files->Exists(sub + "/a")) << c.how;
    ASSERT_TRUE(c.replace(*files, sub)) << c.how;
    EXPECT_FALSE(files->Exists(sub + "/a")) << c.how;
    ASSERT_TRUE(Write(*files, sub + "/b", "new")) << c.how;
    EXPECT_EQ(testing::ReadFileBytes(sub + "/b"), "new") << c.how;
    EXPECT_FALSE(files->Exists(sub + ".old/b")) << c.how;
    ::unlink((sub + "/b").c_str());
    ::unlink((sub + ".old/a").c_str());
    ::rmdir((sub + ".old").c_str());
    ASSERT_EQ(::rmdir(sub.c_str()), 0) << c.how;
  }
}

// Links are followed where the path would follow them (on the way) and
// nowhere else.
TEST(FolderHandles, FollowsLinksOnTheWayOnly) {
  testing::TempDir dir;
  auto files = MakeSystemFileSystem();
  const std::string base = DeepFolder(*files, dir);
  ASSERT_TRUE(files->MakeFolders(base + "/real/deeper").ok());
  testing::WriteFileBytes(base + "/real/deeper/f.c", "f");
  ASSERT_EQ(::symlink("real", (base + "/via").c_str()), 0);
  ASSERT_EQ(::symlink("f.c", (base + "/real/deeper/to-f.c").c_str()), 0);
  ASSERT_EQ(::symlink("deeper", (base + "/real/to-deeper").c_str()), 0);

  EXPECT_EQ(Read(*files, base + "/via/deeper/f.c"), "f");
  EXPECT_EQ(Read(*files, base + "/via/to-deeper/to-f.c"), "f");
  FileInfo info;
  ASSERT_TRUE(files->Stat(base + "/via/deeper/to-f.c", FileSystem::Links::kDoNotFollow, info).ok());
  EXPECT_EQ(info.kind, FileKind::kLink);
  ASSERT_TRUE(files->Stat(base + "/real/to-deeper", FileSystem::Links::kDoNotFollow, info).ok());
  EXPECT_EQ(info.kind, FileKind::kLink);
  EXPECT_EQ(files->RemoveFile(base + "/via/deeper/to-f.c").code, Code::kNotRegular);
  EXPECT_EQ(
      files->CreateNewFile(base + "/via/deeper/to-f.c", FileSystem::Access::kUserDefault).status,
      FileSystem::CreateStatus::kExists);
  EXPECT_EQ(files->RemoveEmptyFolder(base + "/real/to-deeper").reason, "Not a directory");
}

// Never more descriptors than the cache's bounds, whatever the number of
// folders; and when the process is out of descriptors, the cache gives its
// own up rather than fail an operation.
TEST(FolderHandles, StaysWithinItsBoundsAndTheProcessLimit) {
  testing::TempDir dir;
  auto files = MakeSystemFileSystem();
  const std::string base = DeepFolder(*files, dir);
  std::vector<std::string> folders;
  for (int i = 0; i < 300; ++i) {
    folders.push_back(base + "/" + ("f" + std::to_string(i)));
    ASSERT_TRUE(files->MakeFolders(folders.back() + "/inner").ok());
    testing::WriteFileBytes(folders.back() + "/inner/x.c", std::to_string(i));
  }
  {
    FolderHandles handles(4, 2);
    const int before = OpenDescriptors();
    for (const std::string& folder : folders) ASSERT_NE(handles.Open(folder + "/inner"), nullptr);
    EXPECT_LE(handles.size(), 6u);
    EXPECT_LE(OpenDescriptors(), before + 6);
  }

  struct rlimit limit;
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
  const struct rlimit low = {static_cast<rlim_t>(OpenDescriptors() + 24), limit.rlim_max};
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
  int read = 0;
  for (int round = 0; round < 2; ++round) {
    for (size_t i = 0; i < folders.size(); ++i) {
      read += Read(*files, folders[i] + "/inner/x.c") == std::to_string(i);
    }
  }
  // Every descriptor left taken by the rest of the program: the next read
  // still gets one.
  std::vector<int> taken;
  for (int fd; (fd = ::dup(0)) >= 0;) taken.push_back(fd);
  read += Read(*files, folders.back() + "/inner/x.c") == std::to_string(folders.size() - 1);
  for (const int fd : taken) ::close(fd);
  ::setrlimit(RLIMIT_NOFILE, &limit);
  EXPECT_EQ(read, 601);
}

// Jobs at once on a cache far too small for them: every read finds its own
// folder's file (a descriptor closed under one job and reused for another
// folder would give another's bytes).
TEST(FolderHandles, GivesEachThreadItsOwnFolders) {
  testing::TempDir dir;
  auto files = MakeSystemFileSystem();
  std::vector<std::string> folders;
  for (int i = 0; i < 16; ++i) {
    folders.push_back(dir / ("d" + std::to_string(i) + "/a/b/c"));
    ASSERT_TRUE(files->MakeFolders(folders.back()).ok());
    testing::WriteFileBytes(folders.back() + "/x.c", std::to_string(i));
  }
  FolderHandles handles(2, 1, 0);
  std::vector<int> wrong(8);
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      for (int n = 0; n < 400; ++n) {
        const size_t i = static_cast<size_t>(n * 7 + t) % folders.size();
        const PathPlace place = handles.Place(folders[i] + "/x.c");
        const int fd = ::openat(place.folder, place.name.c_str(), O_RDONLY | O_CLOEXEC);
        char bytes[8] = {};
        const ssize_t got = fd < 0 ? -1 : ::read(fd, bytes, sizeof bytes - 1);
        if (fd >= 0) ::close(fd);
        wrong[t] += got < 0 || std::string(bytes) != std::to_string(i);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong, std::vector<int>(8, 0));
}

// Paths the cache cannot help with are taken as they are, with the reasons
// the system gives for them.
TEST(FolderHandles, PlacesPathsItCannotHelpWithAsTheyAre) {
  EXPECT_EQ(FolderHandles().Place("/etc/passwd").folder, AT_FDCWD);  // shallow
  FolderHandles handles(64, 192, 0);
  for (const char* path : {"x.c", "folder/", "a/..", "a/.", "missing/x.c", ""}) {
    const PathPlace place = handles.Place(path);
    EXPECT_EQ(place.folder, AT_FDCWD) << path;
    EXPECT_EQ(place.name, path) << path;
  }
  const PathPlace root = handles.Place("/etc");
  EXPECT_NE(root.folder, AT_FDCWD);
  EXPECT_EQ(root.name, "etc");
  EXPECT_EQ(handles.MakeFolders("/etc/passwd/sub"), ENOTDIR);
}

}  // namespace
}  // namespace brenok
