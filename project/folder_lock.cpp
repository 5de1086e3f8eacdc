#include "project/folder_lock.h"

#include <algorithm>
#include <vector>

#include "platform/path_names.h"
#include "project/project_manifest.h"

namespace brenok {
namespace {

// Whether `folder` is new, empty or brenok's by its names: a folder that
// may hold the lock file. A new one is made.
bool MayTakeLock(FileSystem& files, const std::string& folder) {
  FileInfo info;
  const FileStatus status = files.Stat(folder, FileSystem::Links::kFollow, info);
  if (status.code == FileStatus::Code::kNotFound) return files.MakeFolders(folder).ok();
  if (!status.ok() || info.kind != FileKind::kFolder) return false;
  std::vector<FolderEntry> entries;
  if (!files.ListFolder(folder, entries).ok()) return false;
  return entries.empty() || std::any_of(entries.begin(), entries.end(), [](const FolderEntry& e) {
           return e.name == kManifestName || e.name == kLockName;
         });
}

}  // namespace

FolderLock LockOutputFolder(FileSystem& files, RunLocks& locks, const std::string& folder) {
  FolderLock result;
  if (!MayTakeLock(files, folder)) return result;
  RunLocks::Taken taken = locks.TryLock(JoinPath(folder, kLockName, files.Separator()));
  result.busy = taken.outcome == RunLocks::Taken::Outcome::kBusy;
  result.lock = std::move(taken.lock);
  return result;
}

}  // namespace brenok
