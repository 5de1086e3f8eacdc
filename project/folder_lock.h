#ifndef BRENOK_PROJECT_FOLDER_LOCK_H_
#define BRENOK_PROJECT_FOLDER_LOCK_H_

#include <memory>
#include <string>

#include "platform/file_system.h"
#include "platform/run_lock.h"

namespace brenok {

// The file of a project report's folder whose lock a run holds while it
// writes there. It stays in the folder between runs (it holds nothing).
inline constexpr char kLockName[] = ".brenok-lock";

// The outcome of LockOutputFolder.
struct FolderLock {
  // Held until destroyed; none when the folder is not one to lock (see
  // LockOutputFolder) or the system gave no lock.
  std::unique_ptr<RunLocks::Held> lock;
  // True when another run holds the folder's lock: this run is refused.
  bool busy = false;
};

// Takes the lock of the output folder `folder` (absolute) for one run, so
// that a second run on it at once is refused rather than interleaving its
// pages and manifest with the first one's. Only a folder that may take a
// project report is locked (and made when missing): one that is new,
// empty, or holds a manifest or the lock file; any other is left
// untouched for the claim to refuse. A lock the system cannot give (a
// read-only folder, a file system without locks) leaves the run to go on
// unlocked, as it would have before, and to fail, if it must, at its
// first write.
FolderLock LockOutputFolder(FileSystem& files, RunLocks& locks, const std::string& folder);

}  // namespace brenok

#endif  // BRENOK_PROJECT_FOLDER_LOCK_H_
