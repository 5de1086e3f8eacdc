#include "cli/source_tree.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#ifndef _WIN32
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#endif

#include "analysis/text_rules.h"
#include "cli/native_path.h"
#include "platform/path_names.h"
#include "project/content_hash.h"

namespace fs = std::filesystem;

namespace brenok {
namespace {

constexpr char kSeparator = static_cast<char>(fs::path::preferred_separator);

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

#ifndef _WIN32
// A file time counted as fs::last_write_time counts it, so that manifests
// stay comparable.
int64_t FileTimeOf(const struct timespec& at) {
  const auto since = std::chrono::seconds(at.tv_sec) + std::chrono::nanoseconds(at.tv_nsec);
  const fs::file_time_type time =
      std::chrono::file_clock::from_sys(std::chrono::sys_time<std::chrono::nanoseconds>(since));
  return static_cast<int64_t>(time.time_since_epoch().count());
}

// The change stamp of TreeFile (ChangeStampOf).
uint64_t StampOf(const struct stat& info) {
  return ChangeStampOf({static_cast<uint64_t>(info.st_ctim.tv_sec),
                        static_cast<uint64_t>(info.st_ctim.tv_nsec),
                        static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)});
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
        Folder(path / NativePath(entry.name), JoinPath(source_path, entry.name, kSeparator),
               JoinPath(relative, entry.name, '/'));
        continue;
      }
      entry.file.source_path = JoinPath(source_path, entry.name, kSeparator);
      entry.file.relative = JoinPath(relative, entry.name, '/');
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
    std::vector<fs::directory_entry> entries;
    for (fs::directory_iterator it(path, error), end; !error && it != end; it.increment(error)) {
      entries.push_back(*it);
    }
    if (error) return Listing::kUnlisted;
    std::vector<std::pair<std::string, const fs::directory_entry*>> named;
    for (const fs::directory_entry& entry : entries) {
      named.emplace_back(Utf8Path(entry.path().filename()), &entry);
    }
    std::sort(named.begin(), named.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [name, entry] : named) {
      const fs::path& entry_path = entry->path();
      // The listing's own type of each entry (links not followed), where it
      // gives one, spares a look-up per entry. (A type the listing gives
      // leaves `error` as it was: it is cleared first.)
      error.clear();
      const bool link = entry->is_symlink(error);
      if (error) continue;
      if (!link) {
        const bool folder = entry->is_directory(error);
        if (error) continue;  // gone since the listing
        if (folder) {
          if (name.front() != '.') listed.push_back({name, true, {}});
          continue;
        }
      } else if (fs::is_directory(fs::status(entry_path, error))) {
        continue;
      }
      if (!Registered(name, options_)) continue;
      bool found = true;
      TreeFile file = FileEntry(entry_path, {}, {}, &found);
      if (found) listed.push_back({name, false, std::move(file)});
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
      walker.Folder(NativePath(argument), argument, top);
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
