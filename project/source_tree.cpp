#include "project/source_tree.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "analysis/source_language.h"
#include "platform/path_names.h"

namespace brenok {
namespace {

// `path` without the separators at its end (but a lone one).
std::string_view WithoutTrailingSeparators(std::string_view path) {
  while (path.size() > 1 && IsPathSeparator(path.back())) path.remove_suffix(1);
  return path;
}

// The name a folder or file argument stands under in the output folder,
// or "root" when it has none.
std::string TopName(const std::string& argument, FileSystem& files) {
  std::string name = ArgumentName(argument, files);
  return name.empty() ? "root" : name;
}

// The entry of the source at `path`, links followed; none when nothing is
// there at all (not even a link), or a folder is.
std::optional<TreeFile> FileEntry(FileSystem& files, const std::string& path) {
  TreeFile file;
  FileInfo info;
  const FileStatus status = files.Stat(path, FileSystem::Links::kFollow, info);
  if (status.ok()) {
    if (info.kind == FileKind::kFolder) return std::nullopt;
    file.regular = info.kind == FileKind::kFile;
    if (file.regular) {
      file.size = info.size;
      file.modified = info.modified;
      file.changed = info.changed;
      file.stamp = info.stamp;
    }
    return file;
  }
  // A link to nothing is an unreadable source; what is gone is no source,
  // but what the system will not look at is one it cannot read.
  file.regular = false;
  if (files.Stat(path, FileSystem::Links::kDoNotFollow, info).ok()) return file;
  if (status.code == FileStatus::Code::kNotFound) return std::nullopt;
  file.unreadable = status.reason;
  return file;
}

// One entry of a folder the walk takes: a folder to walk or a source.
struct Listed {
  bool folder = false;
  TreeFile file;  // a folder's paths, or a source's entry
};

// The identity of a folder, to know it under another path.
struct FolderIdentity {
  std::string full_path;
  uint64_t device = 0;
  uint64_t number = 0;
};

class Walker {
 public:
  Walker(const Options& options, const std::string& skip, FileSystem& files, SourceTree& tree)
      : options_(options), files_(files), tree_(tree) {
    if (skip.empty()) return;
    skip_root_ = skip;
    skip_ = IdentityOf(skip);
  }

  // Walks the folder `path`, shown as that path, whose reports go below
  // `relative` ("" for the output folder itself).
  void Folder(const std::string& path, const std::string& relative) {
    if (IsSkipped(path)) return;
    std::vector<Listed> listed;
    if (!List(path, relative, listed)) {
      tree_.unlisted.push_back(path);
      return;
    }
    if (!relative.empty()) tree_.folders.push_back(relative);
    for (Listed& entry : listed) {
      if (entry.folder) {
        Folder(entry.file.source_path, entry.file.relative);
      } else {
        tree_.files.push_back(std::move(entry.file));
      }
    }
  }

 private:
  // The folders to walk and the sources of the folder `path`, in the byte
  // order of their names (UTF-8 on every system), each source with its
  // type, size and time; what is gone since the listing is left out. The
  // whole folder is looked at before any folder in it is walked, so that
  // no more than one folder is open at a time however deep the tree.
  bool List(const std::string& path, const std::string& relative, std::vector<Listed>& listed) {
    std::vector<FolderEntry> entries;
    if (!files_.ListFolder(path, entries).ok()) return false;
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    listed.reserve(entries.size());
    for (const FolderEntry& entry : entries) {
      const bool folder = entry.kind == FileKind::kFolder;
      // Hidden folders are left out; a link to a folder is not followed,
      // one to a file counts as the file (and one to nothing as an
      // unreadable source).
      if (folder ? entry.name.front() == '.' : !IsRegisteredSource(entry.name, options_)) continue;
      const std::string entry_path = JoinPath(path, entry.name, files_.Separator());
      std::optional<TreeFile> file = folder ? TreeFile() : FileEntry(files_, entry_path);
      if (!file) continue;
      file->source_path = entry_path;
      file->relative = JoinPath(relative, entry.name, '/');
      listed.push_back({folder, std::move(*file)});
    }
    return true;
  }

  // The folder's device and number, and its full path only where the
  // system tells no number (the full path costs the depth to make).
  FolderIdentity IdentityOf(const std::string& path) {
    FolderIdentity identity;
    FileInfo info;
    if (files_.Stat(path, FileSystem::Links::kFollow, info).ok()) {
      identity.device = info.device;
      identity.number = info.number;
    }
    if (identity.number == 0) identity.full_path = files_.FullPath(path);
    return identity;
  }

  bool IsSkipped(const std::string& path) {
    if (!skip_) return false;
    FolderIdentity here = IdentityOf(path);
    if (skip_->number != 0 && here.number != 0) {
      return here.device == skip_->device && here.number == skip_->number;
    }
    if (skip_->full_path.empty()) skip_->full_path = files_.FullPath(skip_root_);
    if (here.full_path.empty()) here.full_path = files_.FullPath(path);
    return here.full_path == skip_->full_path;
  }

  const Options& options_;
  FileSystem& files_;
  SourceTree& tree_;
  std::optional<FolderIdentity> skip_;  // the folder left out
  std::string skip_root_;               // its path as given
};

}  // namespace

std::string ArgumentName(const std::string& argument, FileSystem& files) {
  for (const std::string& path : {argument, files.FullPath(argument)}) {
    const std::string_view name = LastName(WithoutTrailingSeparators(path));
    if (!name.empty() && name != "." && name != ".." && !IsPathSeparator(name.front())) {
      return std::string(name);
    }
  }
  return {};
}

std::vector<std::string> DistinctArguments(const std::vector<std::string>& arguments) {
  std::vector<std::string> distinct;
  std::unordered_set<std::string_view> seen;
  for (const std::string& argument : arguments) {
    if (seen.insert(WithoutTrailingSeparators(argument)).second) distinct.push_back(argument);
  }
  return distinct;
}

SourceTree WalkSourceTree(const std::vector<std::string>& arguments, const Options& options,
                          const std::string& skip, FileSystem& files) {
  SourceTree tree;
  Walker walker(options, skip, files, tree);
  const bool one = arguments.size() == 1;
  for (const std::string& argument : arguments) {
    const std::string top = one ? std::string() : TopName(argument, files);
    if (files.IsFolder(argument)) {
      // With the system's separator throughout: a folder named with "/" on
      // Windows shows its sources with "\\" like the rest.
      walker.Folder(WithSeparator(argument, files.Separator()), top);
      continue;
    }
    std::optional<TreeFile> found = FileEntry(files, argument);
    TreeFile file = found.value_or(TreeFile());
    if (!found) file.regular = false;  // nothing there: an unreadable source
    file.source_path = argument;
    file.relative = top.empty() ? TopName(argument, files) : top;
    file.refused = !IsRegisteredSource(argument, options);
    tree.files.push_back(std::move(file));
  }
  return tree;
}

}  // namespace brenok
