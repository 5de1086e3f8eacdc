/*
 * Implements the report files' operations on POSIX calls, leaving folder creation and path
 * normalising to std::filesystem. Creating a file opens a descriptor and hands it to a PosixFile,
 * which owns it until Close or destruction. The file system object itself holds no state, so its
 * methods depend on no order of calls. Failures come back as statuses, false or empty results,
 * with the system's text where the interface has room for one.
 */
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/file_status_posix.h"
#include "platform/file_system.h"
#include "platform/system_error.h"

namespace brenok {
namespace {

class PosixFile final : public WritableFile {
 public:
  explicit PosixFile(int fd) : fd_(fd) {}
  ~PosixFile() override { Close(); }

  // Loops because one write call may take only part of the bytes; a call interrupted by a signal
  // is simply repeated.
  bool Write(std::string_view bytes) override {
    if (fd_ < 0) return false;
    while (!bytes.empty()) {
      ssize_t n = ::write(fd_, bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR) continue;
      // A return of 0 sets no errno, so it is reported as a full disk.
      if (n <= 0) return Failed(n < 0 ? errno : ENOSPC);
      bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
  }
  bool Close() override {
    if (fd_ < 0) return closed_ok_;
    // Failed returns false, so a close that fails both records its reason and yields false.
    closed_ok_ = ::close(fd_) == 0 || Failed(errno);
    // Cleared even after a failed close, so the descriptor is not closed twice; later calls repeat
    // the first result.
    fd_ = -1;
    return closed_ok_;
  }
  std::string Error() const override { return error_; }

 private:
  // Keeps the reason of the first failure; returns false.
  bool Failed(int error) {
    if (error_.empty()) error_ = SystemErrorText(error);
    return false;
  }

  int fd_;
  bool closed_ok_ = true;
  std::string error_;
};

class PosixFileSystem final : public FileSystem {
 public:
  char Separator() const override { return '/'; }

  bool IsFolder(const std::string& path) override {
    return IsDirectory(path) && ::access(path.c_str(), X_OK) == 0;
  }

  std::string SystemTempFolder() override {
    std::string folder = "/tmp";
    const char* tmpdir = std::getenv("TMPDIR");
    if (tmpdir != nullptr && tmpdir[0] != '\0' && IsDirectory(tmpdir)) folder = tmpdir;
    if (folder.back() != '/') folder.push_back('/');
    return folder;
  }

  Created CreateNewFile(const std::string& path, Access access) override {
    Created created;
    // The umask narrows these bits: with 022, 0666 ends up as 0644.
    const mode_t mode = access == Access::kOwnerOnly ? 0600 : 0666;
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd < 0) {
      created.status = errno == EEXIST ? CreateStatus::kExists : CreateStatus::kFailed;
      created.error = SystemErrorText(errno);
      return created;
    }
    created.status = CreateStatus::kCreated;
    created.file = std::make_unique<PosixFile>(fd);
    return created;
  }

  std::vector<std::string> ListFolder(const std::string& folder) override {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return names;
    while (const dirent* entry = ::readdir(dir)) {
      std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(std::move(name));
    }
    ::closedir(dir);
    return names;
  }

  bool DeleteFile(const std::string& path) override {
    struct stat st;
    // Only files: a folder or link that happens to carry a report's name stays.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    return ::unlink(path.c_str()) == 0;
  }

  bool Exists(const std::string& path) override {
    struct stat st;
    // lstat looks at the entry itself, so a dangling link counts as existing.
    return ::lstat(path.c_str(), &st) == 0;
  }

  bool MakeFolders(const std::string& path, std::string& error) override {
    std::error_code made;
    std::filesystem::create_directories(path, made);
    // create_directories also returns false for a folder that was already there, so success is
    // judged by looking.
    if (IsDirectory(path)) return true;
    error = made ? SystemErrorText(made.value()) : SystemErrorText(ENOTDIR);
    return false;
  }

  std::string FullPath(const std::string& path) override {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
  }
};

}  // namespace

std::unique_ptr<FileSystem> MakeSystemFileSystem() { return std::make_unique<PosixFileSystem>(); }

}  // namespace brenok
