/*
 * Implements the FileSystem interface on POSIX calls. Most methods first ask `folders_` to turn a
 * path into an open folder and a name in it, then hand both to an `*at` call. `folders_` is the
 * state the calls share, so a rename or removal that makes its open folders stale must drop them,
 * and OpenAt gives them up when descriptors run out. Failures travel as errno until Failure turns
 * them into a FileStatus, so errno must be read or saved before another call can change it. New
 * files are handed out as PosixFile objects, which own their descriptor.
 */
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/file_system.h"
#include "platform/folder_handles_posix.h"
#include "platform/system_error.h"

namespace brenok {
namespace {

// Owns `fd_` until Close; -1 then marks it closed, after which Write returns false without
// recording a reason.
class PosixFile final : public WritableFile {
 public:
  explicit PosixFile(int fd) : fd_(fd) {}
  ~PosixFile() override { Close(); }

  bool Write(std::string_view bytes) override {
    if (fd_ < 0) return false;
    while (!bytes.empty()) {
      // write may take only part of the bytes: if 4 of 10 are written, the loop goes on with the
      // remaining 6. Empty input succeeds without a system call.
      ssize_t n = ::write(fd_, bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR) continue;
      // A result of 0 sets no errno and could repeat forever, so it ends the loop and is reported
      // as a full disk.
      if (n <= 0) return Failed(n < 0 ? errno : ENOSPC);
      bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
  }
  bool Close() override {
    // A second Close, such as the destructor's after an explicit one, repeats the first result and
    // leaves the descriptor number alone, which may belong to another file by then.
    if (fd_ < 0) return closed_ok_;
    // Failed returns false, so the right side both records the reason and makes the result false.
    closed_ok_ = ::close(fd_) == 0 || Failed(errno);
    fd_ = -1;
    return closed_ok_;
  }
  std::string Error() const override { return error_; }

 private:
  // Keeps the reason of the first failure; returns false.
  bool Failed(int error) {
    // A failing Close after a failed Write thus leaves the write's reason in place.
    if (error_.empty()) error_ = SystemErrorText(error);
    return false;
  }

  int fd_;
  bool closed_ok_ = true;
  std::string error_;
};

// A status from the C library error number `error`.
FileStatus Failure(int error) {
  using Code = FileStatus::Code;
  // Errors not listed below, such as EACCES, stay kFailed; the text still tells them apart.
  Code code = Code::kFailed;
  if (error == ENOENT || error == ENOTDIR) code = Code::kNotFound;
  if (error == EEXIST) code = Code::kExists;
  if (error == ENOSPC || error == EDQUOT) code = Code::kNoSpace;
  return FileStatus::Failed(code, SystemErrorText(error));
}

FileStatus NotRegular() {
  return FileStatus::Failed(FileStatus::Code::kNotRegular, "not a regular file");
}

FileStatus TooLarge() {
  return FileStatus::Failed(FileStatus::Code::kTooLarge, SystemErrorText(EFBIG));
}

// True when `path` names a folder, links followed.
bool NamesFolder(const char* path) {
  struct stat st;
  return ::stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// kLink can come only from a stat that did not follow links. FIFOs, sockets and devices become
// kOther.
FileKind KindOf(mode_t mode) {
  if (S_ISREG(mode)) return FileKind::kFile;
  if (S_ISDIR(mode)) return FileKind::kFolder;
  if (S_ISLNK(mode)) return FileKind::kLink;
  return FileKind::kOther;
}

// A file time counted as std::filesystem::last_write_time counts it, so
// that times recorded by either stay comparable.
int64_t FileTimeOf(const struct timespec& at) {
  // The nanoseconds count forward even before 1970: -1 s and 500000000 ns give -500000000 ns, half
  // a second before the epoch.
  const auto since = std::chrono::seconds(at.tv_sec) + std::chrono::nanoseconds(at.tv_nsec);
  const std::filesystem::file_time_type time =
      std::chrono::file_clock::from_sys(std::chrono::sys_time<std::chrono::nanoseconds>(since));
  return static_cast<int64_t>(time.time_since_epoch().count());
}

// FileInfo::stamp: the status-change time, device and file number mixed
// into 64 bits; never 0.
uint64_t StampOf(const struct stat& info) {
  uint64_t stamp = 0x9E3779B97F4A7C15u;
  for (const uint64_t part :
       {static_cast<uint64_t>(info.st_ctim.tv_sec), static_cast<uint64_t>(info.st_ctim.tv_nsec),
        static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)}) {
    // The multiplier is odd and the shift step can be undone, so a change in just one part changes
    // the result, apart from 0 being turned into 1 at the end. The order of the parts matters too:
    // swapping two different values gives other input to each round.
    stamp = (stamp ^ part) * 0xFF51AFD7ED558CCDu;
    // Multiplication carries only upwards; this brings the high bits back into the low ones.
    stamp ^= stamp >> 32;
  }
  return stamp == 0 ? 1 : stamp;
}

FileInfo InfoOf(const struct stat& st) {
  FileInfo info;
  info.kind = KindOf(st.st_mode);
  // Taken for every kind, so for a link it is the length of its target's path, not the size of the
  // target.
  info.size = static_cast<uint64_t>(st.st_size);
  info.modified = FileTimeOf(st.st_mtim);
  info.changed = FileTimeOf(st.st_ctim);
  info.stamp = StampOf(st);
  info.device = static_cast<uint64_t>(st.st_dev);
  info.number = static_cast<uint64_t>(st.st_ino);
  return info;
}

// Closes a descriptor at the end of its scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  // A copy would close the same descriptor number twice.
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

class PosixFileSystem final : public FileSystem {
 public:
  char Separator() const override { return '/'; }

  bool IsFolder(const std::string& path) override {
    const PathPlace at = folders_.Place(path);
    struct stat st;
    // Flag 0 follows links. A folder without search permission counts as no folder, since nothing
    // in it could be reached.
    return ::fstatat(at.folder, at.name.c_str(), &st, 0) == 0 && S_ISDIR(st.st_mode) &&
           ::faccessat(at.folder, at.name.c_str(), X_OK, 0) == 0;
  }

  std::string SystemTempFolder() override {
    std::string folder = "/tmp";
    const char* tmpdir = std::getenv("TMPDIR");
    // An unset or empty TMPDIR, or one that names no folder, leaves "/tmp". The result ends in a
    // slash either way: "/var/tmp" becomes "/var/tmp/".
    if (tmpdir != nullptr && tmpdir[0] != '\0' && NamesFolder(tmpdir)) folder = tmpdir;
    if (folder.back() != '/') folder.push_back('/');
    return folder;
  }

  FileStatus ReadFile(const std::string& path, size_t max_bytes, ReadBuffer& buffer) override {
    buffer.set_size(0);
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; the
    // type is then checked through the descriptor. A regular file's reads
    // never wait, so O_NONBLOCK may stay.
    const PathPlace at = folders_.Place(path);
    const Descriptor fd(OpenAt(at, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) return Failure(errno);
    struct stat st;
    if (::fstat(fd.get(), &st) != 0) return Failure(errno);
    // Opening a folder read-only succeeds, so folders are refused here as well, not by the open.
    if (!S_ISREG(st.st_mode)) return NotRegular();
    const uint64_t size = static_cast<uint64_t>(st.st_size);
    // A file of exactly `max_bytes` passes. The limit is handed to FillBuffer again because the
    // file may grow after fstat.
    if (size > max_bytes) return TooLarge();
    int error = 0;
    // The callback returns the bytes read, 0 at the end of the file, or a negative number with the
    // reason kept in `error`. Reads broken off by a signal are repeated inside it.
    const FillEnd end = FillBuffer(buffer, static_cast<size_t>(size), max_bytes,
                                   [&](char* at, size_t n) -> long long {
                                     for (;;) {
                                       const ssize_t got = ::read(fd.get(), at, n);
                                       if (got >= 0 || errno != EINTR) {
                                         error = errno;
                                         return got;
                                       }
                                     }
                                   });
    if (end == FillEnd::kWhole) return FileStatus::Ok();
    // Drops what was read before the failure, so the caller does not get part of a file.
    buffer.set_size(0);
    return end == FillEnd::kTooLarge ? TooLarge() : Failure(error);
  }

  FileStatus Stat(const std::string& path, Links links, FileInfo& info) override {
    const PathPlace at = folders_.Place(path);
    struct stat st;
    const int flags = links == Links::kFollow ? 0 : AT_SYMLINK_NOFOLLOW;
    if (::fstatat(at.folder, at.name.c_str(), &st, flags) != 0) return Failure(errno);
    // `info` is written only on success; after a failure it keeps the caller's values.
    info = InfoOf(st);
    return FileStatus::Ok();
  }

  FileStatus ListFolder(const std::string& folder, std::vector<FolderEntry>& entries) override {
    entries.clear();
    DIR* dir = OpenFolder(folder);
    if (dir == nullptr) return Failure(errno);
    // Each entry of unknown kind is looked up from the folder itself, not
    // along its path.
    const int fd = ::dirfd(dir);
    for (;;) {
      // It must be reset in every round, since the fstatat below may fail and leave its own error
      // behind.
      errno = 0;  // readdir tells an error from the end only by errno
      const struct dirent* entry = ::readdir(dir);
      if (entry == nullptr) break;
      const std::string_view name = entry->d_name;
      if (name == "." || name == "..") continue;
      FileKind kind = entry->d_type == DT_REG   ? FileKind::kFile
                      : entry->d_type == DT_DIR ? FileKind::kFolder
                      : entry->d_type == DT_LNK ? FileKind::kLink
                                                : FileKind::kOther;
      // Some file systems do not report the type in the entry; only then is the extra lookup paid
      // for.
      if (entry->d_type == DT_UNKNOWN) {
        struct stat st;
        if (::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;  // gone
        kind = KindOf(st.st_mode);
      }
      entries.push_back({std::string(name), kind});
    }
    // Saved at once, because closedir may change errno.
    const int error = errno;
    ::closedir(dir);
    if (error != 0) {
      // A listing cut short by an error is emptied rather than passed off as complete.
      entries.clear();
      return Failure(error);
    }
    return FileStatus::Ok();
  }

  Created CreateNewFile(const std::string& path, Access access) override {
    Created created;
    // The umask still takes bits away: 0666 under a umask of 022 gives 0644.
    const mode_t mode = access == Access::kOwnerOnly ? 0600 : 0666;
    const PathPlace at = folders_.Place(path);
    // O_EXCL makes the check and the creation one step: a name already taken, even by a dangling
    // link, fails with EEXIST and is left untouched.
    int fd = OpenAt(at, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd < 0) {
      created.status = errno == EEXIST ? CreateStatus::kExists : CreateStatus::kFailed;
      created.error = SystemErrorText(errno);
      return created;
    }
    created.status = CreateStatus::kCreated;
    created.file = std::make_unique<PosixFile>(fd);
    return created;
  }

  FileStatus RenameOver(const std::string& from, const std::string& to) override {
    const PathPlace old_place = folders_.Place(from);
    const PathPlace new_place = folders_.Place(to);
    // Replaces an existing file in one step, but only within one file system; across two it fails
    // with EXDEV, which becomes kFailed.
    if (::renameat(old_place.folder, old_place.name.c_str(), new_place.folder,
                   new_place.name.c_str()) != 0) {
      return Failure(errno);
    }
    // A folder that moved takes every cached path through it along.
    struct stat st;
    // Renaming a plain file keeps the cache. If the new name cannot be looked up, its kind is
    // unknown and the cache is dropped as for a folder.
    if (folders_.size() > 0 &&
        (::fstatat(new_place.folder, new_place.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
         S_ISDIR(st.st_mode))) {
      folders_.ForgetAll();
    }
    return FileStatus::Ok();
  }

  FileStatus RemoveFile(const std::string& path) override {
    const PathPlace at = folders_.Place(path);
    struct stat st;
    // Links are not followed, so a link to a regular file is refused below instead of being judged
    // by its target.
    if (::fstatat(at.folder, at.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return Failure(errno);
    // Only files: a folder or link that happens to carry a report's name stays.
    if (!S_ISREG(st.st_mode)) return NotRegular();
    return ::unlinkat(at.folder, at.name.c_str(), 0) == 0 ? FileStatus::Ok() : Failure(errno);
  }

  FileStatus RemoveEmptyFolder(const std::string& path) override {
    const PathPlace at = folders_.Place(path);
    if (::unlinkat(at.folder, at.name.c_str(), AT_REMOVEDIR) != 0) return Failure(errno);
    // A folder made later under this path would be a different one, while a kept descriptor would
    // still refer to the removed folder.
    folders_.Forget(path);
    return FileStatus::Ok();
  }

  bool Exists(const std::string& path) override {
    const PathPlace at = folders_.Place(path);
    struct stat st;
    // A dangling link counts as existing. Any failed lookup, including one for lack of permission,
    // gives false.
    return ::fstatat(at.folder, at.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
  }

  FileStatus MakeFolders(const std::string& path) override {
    const int error = folders_.MakeFolders(path);
    return error == 0 ? FileStatus::Ok() : Failure(error);
  }

  CreateStatus CreateNewFolder(const std::string& path, std::string& error) override {
    const PathPlace at = folders_.Place(path);
    // Mode 0700 keeps other users out from the moment the folder exists. `error` is set only for
    // kFailed, not for kExists.
    if (::mkdirat(at.folder, at.name.c_str(), 0700) == 0) return CreateStatus::kCreated;
    if (errno == EEXIST) return CreateStatus::kExists;
    error = SystemErrorText(errno);
    return CreateStatus::kFailed;
  }

  std::string FullPath(const std::string& path) override {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    // The ".." parts are removed by text alone, without looking at the disk: "x/../y" in "/w"
    // gives "/w/y" even if "x" is a link to elsewhere. The path need not exist.
    return error ? path : absolute.lexically_normal().string();
  }

 private:
  // openat at `at`; when the process is out of descriptors, once more after
  // the cached folders gave theirs up.
  int OpenAt(const PathPlace& at, int flags, mode_t mode = 0) {
    const int fd = ::openat(at.folder, at.name.c_str(), flags, mode);
    // With no cached folders there is nothing to give up, so a second try would be pointless.
    // `mode` matters only with O_CREAT.
    if (fd >= 0 || (errno != EMFILE && errno != ENFILE) || folders_.size() == 0) return fd;
    folders_.ForgetAll();
    return ::openat(at.folder, at.name.c_str(), flags, mode);
  }

  // The folder `folder` opened for listing, as opendir would open it.
  DIR* OpenFolder(const std::string& folder) {
    const PathPlace at = folders_.Place(folder);
    // With O_DIRECTORY a path to a file fails with ENOTDIR, which Failure reports as kNotFound.
    const int fd = OpenAt(at, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    // On success `dir` owns the descriptor and closedir closes it; on failure it is still ours to
    // close, with errno kept for ListFolder.
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
      const int error = errno;
      ::close(fd);
      errno = error;
    }
    return dir;
  }

  // Open folders, so that deep paths are not walked again at every call.
  FolderHandles folders_;
};

}  // namespace

// Each call gives a separate object with its own cache of open folders, so a rename through one
// does not clear the cache of another.
std::unique_ptr<FileSystem> MakeSystemFileSystem() { return std::make_unique<PosixFileSystem>(); }

}  // namespace brenok
