#include "cli/source_tree.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>

#ifndef _WIN32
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
  // One stat for the type, size and time (the walk does this for every
  // source, and an update does little else); the time is counted as
  // fs::last_write_time counts it, so that manifests stay comparable.
  struct stat info;
  const bool ok = ::stat(path.c_str(), &info) == 0;
  if (found) *found = ok || ::lstat(path.c_str(), &info) == 0;
  file.regular = ok && S_ISREG(info.st_mode);
  if (file.regular) {
    file.size = static_cast<uint64_t>(info.st_size);
    const auto since =
        std::chrono::seconds(info.st_mtim.tv_sec) + std::chrono::nanoseconds(info.st_mtim.tv_nsec);
    const fs::file_time_type time =
        std::chrono::file_clock::from_sys(std::chrono::sys_time<std::chrono::nanoseconds>(since));
    file.modified = static_cast<int64_t>(time.time_since_epoch().count());
  }
#endif
  return file;
}

class Walker {
 public:
  Walker(const Options& options, const std::string& skip, SourceTree& tree)
      : options_(options), tree_(tree) {
    if (!skip.empty()) skip_ = NativePath(skip);
  }

  // Walks the folder `path`, shown as `source_path`, whose reports go
  // below `relative` ("" for the output folder itself).
  void Folder(const fs::path& path, const std::string& source_path, const std::string& relative) {
    std::error_code error;
    if (!skip_.empty() && fs::equivalent(path, skip_, error)) return;
    std::vector<fs::directory_entry> entries;
    for (fs::directory_iterator it(path, error), end; !error && it != end; it.increment(error)) {
      entries.push_back(*it);
    }
    if (error) {
      tree_.unlisted.push_back(source_path);
      return;
    }
    if (!relative.empty()) tree_.folders.push_back(relative);
    // Names compared byte for byte (on Windows, the UTF-8 bytes).
    std::vector<std::pair<std::string, const fs::directory_entry*>> named;
    for (const fs::directory_entry& entry : entries) {
      named.emplace_back(Utf8Path(entry.path().filename()), &entry);
    }
    std::sort(named.begin(), named.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [name, entry] : named) {
      const fs::path& entry_path = entry->path();
      // The listing's own type of each entry (links not followed), where it
      // gives one, spares a stat per entry. (A type the listing gives leaves
      // `error` as it was: it is cleared first.)
      error.clear();
      const bool link = entry->is_symlink(error);
      if (error) continue;
      if (!link) {
        const bool folder = entry->is_directory(error);
        if (error) continue;  // gone since the listing
        if (folder) {
          if (name.front() != '.')
            Folder(entry_path, Joined(source_path, name, kSeparator), Joined(relative, name, '/'));
          continue;
        }
      } else if (fs::is_directory(fs::status(entry_path, error))) {
        continue;
      }
      if (!Registered(name, options_)) continue;
      bool found = true;
      TreeFile file = FileEntry(entry_path, Joined(source_path, name, kSeparator),
                                Joined(relative, name, '/'), &found);
      if (found) tree_.files.push_back(std::move(file));  // else gone since the listing
    }
  }

 private:
  const Options& options_;
  SourceTree& tree_;
  fs::path skip_;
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
