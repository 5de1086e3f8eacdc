#ifndef BRENOK_PLATFORM_FOLDER_HANDLES_POSIX_H_
#define BRENOK_PLATFORM_FOLDER_HANDLES_POSIX_H_

#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace brenok {

// An open descriptor of a folder, closed when its last holder lets it go.
class FolderHandle {
 public:
  explicit FolderHandle(int fd) : fd_(fd) {}
  ~FolderHandle();
  FolderHandle(const FolderHandle&) = delete;
  FolderHandle& operator=(const FolderHandle&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

// Where the last name of a path lies: the folder that holds it, as a
// descriptor that the *at calls take (AT_FDCWD when the path is to be
// taken as it is), and the name to give them. `holder` keeps the
// descriptor open for as long as the place is used.
struct PathPlace {
  std::shared_ptr<const FolderHandle> holder;
  int folder = -100;  // AT_FDCWD
  std::string name;
};

// A small cache of open folder descriptors, keyed by the folder's path as
// the callers name it, so that an operation on a file deep in a tree looks
// up its last name in its folder instead of walking every folder of its
// path again (a walk that costs the depth each time, and fails once the
// path is longer than the system takes, PATH_MAX). A folder missing from
// the cache is opened from the deepest cached folder above it, a part of
// its path at a time, so that any depth can be reached.
//
// A folder is opened as the path would be walked: links on the way are
// followed; the last name of an operation is left to the operation, which
// follows a link there or not as it always did. The cache holds at most
// `capacity` descriptors (the least recently used one is closed first, once
// no operation holds it), and gives all of them up and tries again when the
// system is out of descriptors.
//
// A cached folder stands for the folder found under its path when it was
// opened. A folder removed since (by anyone) is noticed at its next use and
// opened again by its path; the program's own removals and renames of
// folders drop the descriptors they concern at once (Forget, ForgetAll).
// The working folder is not changed while the cache is in use, as nothing
// in the program changes it. Safe to use from several threads at once.
class FolderHandles {
 public:
  // At most `capacity` folders operations asked for and `milestones`
  // folders opened on the way to them are held. A path of fewer than
  // `shallow` names is walked by the system as it is: the walk costs less
  // than the cache.
  explicit FolderHandles(size_t capacity = 64, size_t milestones = 192, size_t shallow = 16)
      : capacity_(capacity), milestones_(milestones), shallow_(shallow) {}

  // The place of the last name of `path`. Paths the cache cannot help
  // with (a shallow one, a single name, one ending in "/", ".", "..", or
  // whose folder cannot be opened) are placed as they are, relative to
  // AT_FDCWD, so that the operation fails, or succeeds, exactly as it did
  // by its path.
  PathPlace Place(const std::string& path);

  // The folder `folder` opened (from the cache when it is there), links
  // followed; null with errno set when it cannot be.
  std::shared_ptr<const FolderHandle> Open(std::string_view folder);

  // Makes the folder `folder` and the missing ones above it, each with mode
  // 0777 less the umask. Returns 0 when `folder` is a folder afterwards,
  // else the error number of the step that failed.
  int MakeFolders(std::string_view folder);

  // Drops the folder `folder` and every cached folder below it.
  void Forget(std::string_view folder);
  // Drops every cached folder (after a folder moved, when any cached path
  // may name another folder now).
  void ForgetAll();

  // How many folders are cached.
  size_t size() const;

 private:
  // A folder's path with its hash, worked out before the lock is taken.
  struct Key {
    std::string_view text;
    size_t hash = 0;
  };
  struct KeyHash {
    size_t operator()(const Key& key) const { return key.hash; }
  };
  struct KeyEqual {
    bool operator()(const Key& a, const Key& b) const {
      return a.hash == b.hash && a.text == b.text;
    }
  };
  struct Entry {
    std::string text;
    size_t hash = 0;
    size_t list = 0;  // which of lists_ holds it
    std::shared_ptr<const FolderHandle> handle;
  };
  using Entries = std::list<Entry>;

  // The cached, still present folder of `key`; null when there is none.
  std::shared_ptr<const FolderHandle> Cached(const Key& key);
  // The deepest cached, still present folder above `key` and the length of
  // its path with the "/" after it (0 and null when none is within reach:
  // the walk then starts from the top).
  std::shared_ptr<const FolderHandle> Nearest(std::string_view key, size_t& length);
  // `handle` if it is still present, else dropped from the cache for `key`.
  std::shared_ptr<const FolderHandle> Checked(const Key& key,
                                              std::shared_ptr<const FolderHandle> handle);
  // Opens the folders above `key` whose depth is a multiple of the reach of
  // Nearest, from the top, and caches them; the deepest of them, and the
  // length of its path with the "/" after it (0 and null when none).
  std::shared_ptr<const FolderHandle> OpenMilestones(std::string_view key, size_t& length);
  // MakeFolders below the deepest cached folder above `key`.
  int MakeBelowNearest(const std::string& key);
  // Opens `relative` (a path below `from`, or from the top) a part at a
  // time; -1 with errno set on failure.
  static int OpenBelow(int from, std::string_view relative);
  // Caches `handle` for `key`, as a milestone or not (or returns the one
  // another thread cached).
  std::shared_ptr<const FolderHandle> Keep(const Key& key,
                                           std::shared_ptr<const FolderHandle> handle,
                                           bool milestone = false);
  // Marks the entry at `it` as the most recently used; mutex_ held.
  void Touch(Entries::iterator it);
  // Drops the entry at `it`; mutex_ held.
  void Drop(Entries::iterator it);

  const size_t capacity_;
  const size_t milestones_;
  const size_t shallow_;
  mutable std::mutex mutex_;
  // The folders operations were asked for, and the milestones: each most
  // recently used first, each bounded on its own, so that the folders of
  // the operations never push out the milestones of a deep tree. Guarded by
  // mutex_.
  Entries lists_[2];
  std::unordered_map<Key, Entries::iterator, KeyHash, KeyEqual> index_;  // into lists_
};

}  // namespace brenok

#endif  // BRENOK_PLATFORM_FOLDER_HANDLES_POSIX_H_
