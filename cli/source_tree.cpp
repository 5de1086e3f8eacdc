#include "cli/source_tree.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>

#include "analysis/text_rules.h"
#include "cli/native_path.h"

namespace fs = std::filesystem;

namespace brenok {
namespace {

// `name` in `folder`, joined with `separator` unless the folder ends in
// one (or in '/').
std::string Joined(const std::string& folder, const std::string& name, char separator) {
  if (folder.empty()) return name;
  const bool ends = folder.back() == '/' || folder.back() == separator;
  return ends ? folder + name : folder + separator + name;
}

// The name a folder or file argument stands under in the output folder:
// its last name ("src" for "../src/"), the working folder's name for ".".
std::string TopName(FileSystem& files, const std::string& argument) {
  for (fs::path path : {NativePath(argument), NativePath(files.FullPath(argument))}) {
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

// The entry of a file from its status (links followed), when it has one.
void TakeStatus(bool ok, const FileInfo& info, TreeFile& file) {
  file.regular = ok && info.kind == FileKind::kFile;
  if (file.regular) {
    file.size = info.size;
    file.modified = info.modified;
    file.changed = info.changed;
    file.stamp = info.stamp;
  }
}

// The entry of the file at `path`, links followed; `found` is false when
// nothing is there at all (not even a link).
TreeFile FileEntry(FileSystem& files, const std::string& path, std::string source_path,
                   std::string relative, bool* found = nullptr) {
  TreeFile file;
  file.source_path = std::move(source_path);
  file.relative = std::move(relative);
  FileInfo info;
  const bool ok = files.Stat(path, FileSystem::Links::kFollow, info).ok();
  if (found) {
    FileInfo own;
    *found = ok || files.Stat(path, FileSystem::Links::kDoNotFollow, own).ok();
  }
  TakeStatus(ok, info, file);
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
  Walker(FileSystem& files, const Options& options, const std::string& skip, SourceTree& tree)
      : files_(files), options_(options), tree_(tree) {
    FileInfo info;
    if (!skip.empty() && files_.Stat(skip, FileSystem::Links::kFollow, info).ok() &&
        info.number != 0) {
      skip_id_ = {info.device, info.number};
    }
  }

  // Walks the folder `path` (also the path its sources are shown as),
  // whose reports go below `relative` ("" for the output folder itself).
  void Folder(const std::string& path, const std::string& relative) {
    std::vector<Listed> listed;
    switch (List(path, listed)) {
      case Listing::kSkipped:
        return;
      case Listing::kUnlisted:
        tree_.unlisted.push_back(path);
        return;
      case Listing::kListed:
        break;
    }
    if (!relative.empty()) tree_.folders.push_back(relative);
    for (Listed& entry : listed) {
      if (entry.folder) {
        Folder(Joined(path, entry.name, files_.Separator()), Joined(relative, entry.name, '/'));
        continue;
      }
      entry.file.source_path = Joined(path, entry.name, files_.Separator());
      entry.file.relative = Joined(relative, entry.name, '/');
      tree_.files.push_back(std::move(entry.file));
    }
  }

 private:
  enum class Listing { kListed, kSkipped, kUnlisted };

  // The folders to walk and the sources of the folder `path`, in the byte
  // order of their names (UTF-8), each source with its type, size and
  // time; what is gone since the listing is left out. The whole folder is
  // looked at before any folder in it is walked, so that no more than one
  // folder is open at a time however deep the tree.
  Listing List(const std::string& path, std::vector<Listed>& listed) const {
    FileInfo info;
    if (skip_id_ && files_.Stat(path, FileSystem::Links::kFollow, info).ok() &&
        std::pair(info.device, info.number) == *skip_id_) {
      return Listing::kSkipped;
    }
    std::vector<FolderEntry> entries;
    if (!files_.ListFolder(path, entries).ok()) return Listing::kUnlisted;
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    listed.reserve(entries.size());
    for (FolderEntry& entry : entries) {
      if (entry.kind == FileKind::kFolder) {
        if (entry.name.front() != '.') listed.push_back({std::move(entry.name), true, {}});
        continue;
      }
      // A link to a folder is not followed; one to a file counts as the
      // file (and one to nothing as an unreadable source).
      if (!Registered(entry.name, options_)) continue;
      const std::string entry_path = Joined(path, entry.name, files_.Separator());
      const bool ok = files_.Stat(entry_path, FileSystem::Links::kFollow, info).ok();
      if (entry.kind == FileKind::kLink && ok && info.kind == FileKind::kFolder) continue;
      FileInfo own;
      if (!ok && !files_.Stat(entry_path, FileSystem::Links::kDoNotFollow, own).ok()) continue;
      Listed source{std::move(entry.name), false, {}};
      TakeStatus(ok, info, source.file);
      listed.push_back(std::move(source));
    }
    return Listing::kListed;
  }

  FileSystem& files_;
  const Options& options_;
  SourceTree& tree_;
  std::optional<std::pair<uint64_t, uint64_t>> skip_id_;  // the folder `skip` names
};

}  // namespace

SourceTree WalkSourceTree(FileSystem& files, const std::vector<std::string>& arguments,
                          const Options& options, const std::string& skip) {
  SourceTree tree;
  Walker walker(files, options, skip, tree);
  const bool one = arguments.size() == 1;
  for (const std::string& argument : arguments) {
    const std::string top = one ? std::string() : TopName(files, argument);
    if (files.IsFolder(argument)) {
      walker.Folder(argument, top);
      continue;
    }
    TreeFile file =
        FileEntry(files, argument, argument, top.empty() ? TopName(files, argument) : top);
    file.refused = !Registered(argument, options);
    tree.files.push_back(std::move(file));
  }
  return tree;
}

}  // namespace brenok
