#include "cli/source_tree.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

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

TreeFile FileEntry(const fs::path& path, std::string source_path, std::string relative) {
  TreeFile file;
  file.source_path = std::move(source_path);
  file.relative = std::move(relative);
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  file.regular = !error && fs::is_regular_file(status);
  if (file.regular) {
    file.size = fs::file_size(path, error);
    const fs::file_time_type time = fs::last_write_time(path, error);
    file.modified = error ? 0 : static_cast<int64_t>(time.time_since_epoch().count());
  }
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
    std::vector<std::pair<std::string, fs::path>> named;
    for (const fs::directory_entry& entry : entries) {
      named.emplace_back(Utf8Path(entry.path().filename()), entry.path());
    }
    std::sort(named.begin(), named.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [name, entry_path] : named) {
      const std::string entry_source = Joined(source_path, name, kSeparator);
      const std::string entry_relative = Joined(relative, name, '/');
      const fs::file_status own = fs::symlink_status(entry_path, error);
      if (error) continue;
      if (fs::is_directory(own)) {
        if (name.front() != '.') Folder(entry_path, entry_source, entry_relative);
        continue;
      }
      if (fs::is_symlink(own) && fs::is_directory(fs::status(entry_path, error))) continue;
      if (!Registered(name, options_)) continue;
      tree_.files.push_back(FileEntry(entry_path, entry_source, entry_relative));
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
