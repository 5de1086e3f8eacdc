#include "cli/source_tree.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#ifdef _WIN32
#include <windows.h>

#include "platform/long_path_win32.h"
#else
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#endif

#include "analysis/text_rules.h"
#include "cli/native_path.h"

namespace fs = std::filesystem;

namespace brenok {
namespace {

constexpr char kSeparator = static_cast<char>(fs::path::preferred_separator);

bool EndsInSeparator(const std::string& path) {
  return !path.empty() && (path.back() == '/' || path.back() == kSeparator);
}

std::string Joined(const std::string& folder, const std::string& name, char separator) {
  if (folder.empty()) return name;
  return EndsInSeparator(folder) ? folder + name : folder + separator + name;
}

// The name a folder or file argument stands under in the output folder:
// its last name ("src" for "../src/"), the working folder's name for ".".
std::string TopName(const std::string& argument) {
  for (fs::path path : {NativePath(argument), fs::absolute(NativePath(argument))}) {
    path = path.lexically_normal();
    if (!path.has_filename()) path = path.parent_path();
    const std::string name = Utf8Path(path.filename());
    if (!name.empty() && name != "." && name != "..") return name;
  }
  return "root";
}

bool Registered(const std::string& name, const Options& options) {
  return HasRegisteredExtension(name, options.C) || HasRegisteredExtension(name, options.JAVA);
}

#ifdef _WIN32
// A file time of the system (100 ns since 1601) counted in the ticks of
// fs::file_time_type, as the POSIX walk counts its times.
int64_t FileTimeOf(const FILETIME& at) {
  constexpr int64_t k1601To1970 = 116444736000000000;  // in 100 ns
  const int64_t ticks =
      static_cast<int64_t>((static_cast<uint64_t>(at.dwHighDateTime) << 32) | at.dwLowDateTime);
  const auto since = std::chrono::nanoseconds((ticks - k1601To1970) * 100);
  const fs::file_time_type time =
      std::chrono::file_clock::from_sys(std::chrono::sys_time<std::chrono::nanoseconds>(since));
  return static_cast<int64_t>(time.time_since_epoch().count());
}
#else
// A file time counted as fs::last_write_time counts it, so that manifests
// stay comparable.
int64_t FileTimeOf(const struct timespec& at) {
  const auto since = std::chrono::seconds(at.tv_sec) + std::chrono::nanoseconds(at.tv_nsec);
  const fs::file_time_type time =
      std::chrono::file_clock::from_sys(std::chrono::sys_time<std::chrono::nanoseconds>(since));
  return static_cast<int64_t>(time.time_since_epoch().count());
}

// The change stamp of TreeFile: the status-change time, device and file
// number mixed into 64 bits; never 0.
uint64_t StampOf(const struct stat& info) {
  uint64_t stamp = 0x9E3779B97F4A7C15u;
  for (const uint64_t part :
       {static_cast<uint64_t>(info.st_ctim.tv_sec), static_cast<uint64_t>(info.st_ctim.tv_nsec),
        static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)}) {
    stamp = (stamp ^ part) * 0xFF51AFD7ED558CCDu;
    stamp ^= stamp >> 32;
  }
  return stamp == 0 ? 1 : stamp;
}

// The entry of a file from its status (links followed), when it has one.
void TakeStatus(bool ok, const struct stat& info, TreeFile& file) {
  file.regular = ok && S_ISREG(info.st_mode);
  if (file.regular) {
    file.size = static_cast<uint64_t>(info.st_size);
    file.modified = FileTimeOf(info.st_mtim);
    file.changed = FileTimeOf(info.st_ctim);
    file.stamp = StampOf(info);
  }
}
#endif

// The entry of the file at `path`, links followed; `found` is false when
// nothing is there at all (not even a link).
TreeFile FileEntry(const fs::path& path, std::string source_path, std::string relative,
                   bool* found = nullptr) {
  TreeFile file;
  file.source_path = std::move(source_path);
  file.relative = std::move(relative);
#ifdef _WIN32
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (found) *found = !error || fs::exists(fs::symlink_status(path, error));
  file.regular = !error && fs::is_regular_file(status);
  if (file.regular) {
    file.size = fs::file_size(path, error);
    const fs::file_time_type time = fs::last_write_time(path, error);
    file.modified = error ? 0 : static_cast<int64_t>(time.time_since_epoch().count());
  }
#else
  struct stat info;
  const bool ok = ::stat(path.c_str(), &info) == 0;
  if (found) *found = ok || ::lstat(path.c_str(), &info) == 0;
  TakeStatus(ok, info, file);
#endif
  return file;
}

// One entry of a folder the walk takes: a folder to walk or a source.
struct Listed {
  std::string name;
  bool folder = false;
  TreeFile file;  // a source's entry, but for its paths
};

class Walker {
 public:
  Walker(const Options& options, const std::string& skip, SourceTree& tree)
      : options_(options), tree_(tree) {
    if (skip.empty()) return;
    skip_ = NativePath(skip);
#ifndef _WIN32
    struct stat info;
    if (::stat(skip_.c_str(), &info) == 0) skip_id_ = {info.st_dev, info.st_ino};
#endif
  }

  // Walks the folder `path`, shown as `source_path`, whose reports go
  // below `relative` ("" for the output folder itself).
  void Folder(const fs::path& path, const std::string& source_path, const std::string& relative) {
    std::vector<Listed> listed;
    switch (List(path, listed)) {
      case Listing::kSkipped:
        return;
      case Listing::kUnlisted:
        tree_.unlisted.push_back(source_path);
        return;
      case Listing::kListed:
        break;
    }
    if (!relative.empty()) tree_.folders.push_back(relative);
    for (Listed& entry : listed) {
      if (entry.folder) {
        Folder(path / NativePath(entry.name), Joined(source_path, entry.name, kSeparator),
               Joined(relative, entry.name, '/'));
        continue;
      }
      entry.file.source_path = Joined(source_path, entry.name, kSeparator);
      entry.file.relative = Joined(relative, entry.name, '/');
      tree_.files.push_back(std::move(entry.file));
    }
  }

 private:
  enum class Listing { kListed, kSkipped, kUnlisted };

  // The folders to walk and the sources of the folder `path`, in the byte
  // order of their names (on Windows, of their UTF-8 bytes), each source
  // with its type, size and time; what is gone since the listing is left
  // out. The whole folder is looked at before any folder in it is walked,
  // so that no more than one folder is open at a time however deep the
  // tree.
  Listing List(const fs::path& path, std::vector<Listed>& listed) const {
#ifdef _WIN32
    std::error_code error;
    if (!skip_.empty() && fs::equivalent(path, skip_, error)) return Listing::kSkipped;
    // Listed through the system at any length (WidePath): each entry's type,
    // size and time come with its name.
    std::vector<std::pair<std::string, WIN32_FIND_DATAW>> named;
    WIN32_FIND_DATAW found;
    const HANDLE find = FindFirstFileW(WidePath(Utf8Path(path / L"*")).c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return Listing::kUnlisted;
    do {
      const std::wstring_view name = found.cFileName;
      if (name != L"." && name != L"..") named.emplace_back(Utf8Path(fs::path(name)), found);
    } while (FindNextFileW(find, &found));
    const bool complete = GetLastError() == ERROR_NO_MORE_FILES;
    FindClose(find);
    if (!complete) return Listing::kUnlisted;
    std::sort(named.begin(), named.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [name, data] : named) {
      const bool folder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
      // A link to a folder is not followed.
      if (folder && (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) continue;
      if (folder) {
        if (name.front() != '.') listed.push_back({name, true, {}});
        continue;
      }
      if (!Registered(name, options_)) continue;
      if (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        // A link to a file counts as the file: looked up along the link.
        bool there = true;
        TreeFile file = FileEntry(path / NativePath(name), {}, {}, &there);
        if (there) listed.push_back({name, false, std::move(file)});
        continue;
      }
      TreeFile file;
      file.regular = (data.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) == 0;
      file.size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
      file.modified = FileTimeOf(data.ftLastWriteTime);
      listed.push_back({name, false, std::move(file)});
    }
    return Listing::kListed;
#else
    // Each entry is looked up from the folder itself, not along its path.
    DIR* dir = ::opendir(path.c_str());
    if (dir == nullptr) return Listing::kUnlisted;
    const int fd = ::dirfd(dir);
    struct stat info;
    if (skip_id_ && ::fstat(fd, &info) == 0 && std::pair(info.st_dev, info.st_ino) == *skip_id_) {
      ::closedir(dir);
      return Listing::kSkipped;
    }
    std::vector<std::pair<std::string, unsigned char>> named;
    for (;;) {
      errno = 0;  // readdir tells an error from the end only by errno
      const struct dirent* entry = ::readdir(dir);
      if (entry == nullptr) break;
      const std::string_view name = entry->d_name;
      if (name != "." && name != "..") named.emplace_back(name, entry->d_type);
    }
    if (errno != 0) {
      ::closedir(dir);
      return Listing::kUnlisted;
    }
    std::sort(named.begin(), named.end());
    listed.reserve(named.size());
    for (auto& [name, listed_type] : named) {
      unsigned char type = listed_type;
      if (type == DT_UNKNOWN) {
        if (::fstatat(fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;  // gone
        type = S_ISDIR(info.st_mode) ? DT_DIR : S_ISLNK(info.st_mode) ? DT_LNK : DT_REG;
      }
      if (type == DT_DIR) {
        if (name.front() != '.') listed.push_back({std::move(name), true, {}});
        continue;
      }
      // A link to a folder is not followed; one to a file counts as the
      // file (and one to nothing as an unreadable source).
      if (!Registered(name, options_)) continue;
      const bool ok = ::fstatat(fd, name.c_str(), &info, 0) == 0;
      if (type == DT_LNK && ok && S_ISDIR(info.st_mode)) continue;
      struct stat own;
      if (!ok && ::fstatat(fd, name.c_str(), &own, AT_SYMLINK_NOFOLLOW) != 0) continue;  // gone
      Listed entry{std::move(name), false, {}};
      TakeStatus(ok, info, entry.file);
      listed.push_back(std::move(entry));
    }
    ::closedir(dir);
    return Listing::kListed;
#endif
  }

  const Options& options_;
  SourceTree& tree_;
  fs::path skip_;
#ifndef _WIN32
  std::optional<std::pair<dev_t, ino_t>> skip_id_;  // the folder skip_ names
#endif
};

}  // namespace

bool IsFolderPath(const std::string& path) {
  std::error_code error;
  return fs::is_directory(NativePath(path), error);
}

SourceTree WalkSourceTree(const std::vector<std::string>& arguments, const Options& options,
                          const std::string& skip) {
  SourceTree tree;
  Walker walker(options, skip, tree);
  const bool one = arguments.size() == 1;
  for (const std::string& argument : arguments) {
    const std::string top = one ? std::string() : TopName(argument);
    if (IsFolderPath(argument)) {
      // The paths below it are shown with one separator throughout, also
      // when the argument was given with "/" on Windows.
      walker.Folder(NativePath(argument), Utf8Path(NativePath(argument).make_preferred()), top);
      continue;
    }
    TreeFile file =
        FileEntry(NativePath(argument), argument, top.empty() ? TopName(argument) : top);
    file.refused = !Registered(argument, options);
    tree.files.push_back(std::move(file));
  }
  return tree;
}

}  // namespace brenok
