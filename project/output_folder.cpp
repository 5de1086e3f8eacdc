#include "project/output_folder.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include "platform/path_names.h"
#include "project/page_names.h"
#include "project/project_manifest.h"

namespace brenok {
namespace {

// A page written under a fresh name beside its place, which it takes in one
// step once it is closed whole: a reader, or a run that stops, finds the
// old page or the new one, never a part. A page left unclosed (its writer
// gave up) or with a failed write never takes the place.
class ReplacingFile final : public WritableFile {
 public:
  ReplacingFile(FileSystem& files, std::unique_ptr<WritableFile> file, std::string fresh,
                std::string path)
      : files_(files), file_(std::move(file)), fresh_(std::move(fresh)), path_(std::move(path)) {}
  ~ReplacingFile() override {
    if (closed_) return;
    file_.reset();  // closes it
    files_.RemoveFile(fresh_);
  }

  bool Write(std::string_view bytes) override {
    if (closed_) return false;
    if (file_->Write(bytes)) return true;
    write_failed_ = true;
    return false;
  }
  bool Close() override {
    if (closed_) return ok_;
    closed_ = true;
    ok_ = file_->Close() && !write_failed_;
    error_ = file_->Error();
    // The handle goes before the name changes: no system renames a file
    // still open everywhere.
    file_.reset();
    if (ok_) {
      const FileStatus renamed = files_.RenameOver(fresh_, path_);
      ok_ = renamed.ok();
      if (!ok_) error_ = renamed.reason;
    }
    if (!ok_) files_.RemoveFile(fresh_);
    return ok_;
  }
  std::string Error() const override { return file_ ? file_->Error() : error_; }

 private:
  FileSystem& files_;
  std::unique_ptr<WritableFile> file_;
  std::string fresh_;
  std::string path_;
  bool closed_ = false;
  bool ok_ = false;
  bool write_failed_ = false;
  std::string error_;
};

}  // namespace

OutputFolder::OutputFolder(FileSystem& files, std::string folder)
    : files_(files), folder_(std::move(folder)) {}

std::string OutputFolder::Inside(std::string_view relative) const {
  const char separator = files_.Separator();
  return JoinPath(folder_, WithSeparator(std::string(relative), separator), separator);
}

bool OutputFolder::OwnFolder(std::string_view relative, bool make) {
  std::lock_guard<std::mutex> lock(mutex_);
  while (!relative.empty() && relative.back() == '/') relative.remove_suffix(1);
  // The deepest folder on the way that is known to be one: its length.
  size_t known = relative.size();
  while (known > 0 && own_.count(std::string(relative.substr(0, known))) == 0) {
    const size_t slash = relative.rfind('/', known - 1);
    known = slash == std::string_view::npos ? 0 : slash;
  }
  // Then each one below it, looked at and remembered.
  while (known < relative.size()) {
    const size_t start = known == 0 ? 0 : known + 1;
    size_t end = relative.find('/', start);
    if (end == std::string_view::npos) end = relative.size();
    const std::string path = Inside(relative.substr(0, end));
    FileInfo info;
    FileStatus status = files_.Stat(path, FileSystem::Links::kDoNotFollow, info);
    if (make && status.code == FileStatus::Code::kNotFound) {
      files_.MakeFolders(path);
      status = files_.Stat(path, FileSystem::Links::kDoNotFollow, info);
    }
    if (!status.ok() || info.kind != FileKind::kFolder) return false;
    own_.insert(std::string(relative.substr(0, end)));
    known = end;
  }
  return true;
}

bool OutputFolder::AsRecorded(const std::vector<std::string>& pages,
                              const std::vector<uint64_t>& sizes) const {
  const bool sized = sizes.size() == pages.size();
  for (size_t i = 0; i < pages.size(); ++i) {
    FileInfo info;
    if (!files_.Stat(Inside(pages[i]), FileSystem::Links::kFollow, info).ok() ||
        info.kind != FileKind::kFile || (sized && info.size != sizes[i])) {
      return false;
    }
  }
  return true;
}

std::vector<uint64_t> OutputFolder::SizesOf(const std::vector<std::string>& pages) const {
  std::vector<uint64_t> sizes;
  sizes.reserve(pages.size());
  for (const std::string& page : pages) {
    FileInfo info;
    if (!files_.Stat(Inside(page), FileSystem::Links::kDoNotFollow, info).ok() ||
        info.kind != FileKind::kFile) {
      return {};
    }
    sizes.push_back(info.size);
  }
  return sizes;
}

void OutputFolder::RemovePages(const std::vector<std::string>& pages, bool remove_empty_folders) {
  std::set<std::string> parents;
  for (const std::string& page : pages) {
    if (!IsInsideFolder(page, PathRulesOf(files_.Separator())) ||
        !OwnFolder(FolderOf(page), false)) {
      continue;
    }
    // Only files go: a folder or a link of that name stays.
    files_.RemoveFile(Inside(page));
    for (std::string parent = page; parent.find('/') != std::string::npos;) {
      parent.erase(parent.rfind('/'));
      parents.insert(parent);
    }
  }
  if (!remove_empty_folders) return;
  // Deepest first; a folder that still holds anything stays.
  for (auto it = parents.rbegin(); it != parents.rend(); ++it) {
    if (OwnFolder(*it, false)) files_.RemoveEmptyFolder(Inside(*it));
  }
  std::lock_guard<std::mutex> lock(mutex_);
  own_.clear();
}

void OutputFolder::RemoveLeftovers(const std::vector<std::string>& names) {
  // The names by their folder ("" or ending in '/').
  std::map<std::string_view, std::set<std::string_view>> folders;
  const PathRules rules = PathRulesOf(files_.Separator());
  for (const std::string& name : names) {
    if (!IsInsideFolder(name, rules)) continue;
    const std::string_view folder = FolderOf(name);
    folders[folder].insert(std::string_view(name).substr(folder.size()));
  }
  constexpr std::string_view kFresh = kFreshEnding;
  std::vector<FolderEntry> entries;
  // Folders come before those below them: below one that is not an own
  // folder (or not there at all) none is looked at.
  std::optional<std::string_view> passed;
  for (const auto& [folder, named] : folders) {
    if (passed && folder.starts_with(*passed)) continue;
    if (!OwnFolder(folder, false) || !files_.ListFolder(Inside(folder), entries).ok()) {
      if (!folder.empty()) passed = folder;
      continue;
    }
    for (const FolderEntry& entry : entries) {
      const std::string_view name = entry.name;
      if (entry.kind != FileKind::kFile || !name.ends_with(kFresh) ||
          named.count(name.substr(0, name.size() - kFresh.size())) == 0) {
        continue;
      }
      files_.RemoveFile(Inside(std::string(folder) + entry.name));
    }
  }
}

FileSystem::Created OutputFolder::CreateReplacing(const std::string& name) {
  const std::string fresh = Inside(FreshName(name));
  FileSystem::Created created = files_.CreateNewFile(fresh, FileSystem::Access::kUserDefault);
  if (created.status == FileSystem::CreateStatus::kExists) {
    files_.RemoveFile(fresh);  // left by a run that stopped: brenok's
    created = files_.CreateNewFile(fresh, FileSystem::Access::kUserDefault);
  }
  if (created.file) {
    created.file =
        std::make_unique<ReplacingFile>(files_, std::move(created.file), fresh, Inside(name));
  }
  return created;
}

FileStatus OutputFolder::WriteReplacing(const std::string& name,
                                        const std::function<bool(WritableFile&)>& write) {
  FileSystem::Created created = CreateReplacing(name);
  if (!created.file) return FileStatus::Failed(FileStatus::Code::kFailed, created.error);
  const bool written = write(*created.file);
  if (created.file->Close() && written) return FileStatus::Ok();
  const std::string reason = created.file->Error();
  created.file.reset();  // unclosed or failed: the fresh file goes
  return FileStatus::Failed(FileStatus::Code::kFailed, reason);
}

}  // namespace brenok
