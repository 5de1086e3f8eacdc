#ifndef BRENOK_PLATFORM_RUN_LOCK_H_
#define BRENOK_PLATFORM_RUN_LOCK_H_

#include <memory>
#include <string>

namespace brenok {

// Locks that keep two runs from writing into one place at once. A lock is
// taken on a file (made when missing) and held until it is destroyed or
// its process ends however it ends: the system releases it, so that a run
// that was killed never blocks the next one.
class RunLocks {
 public:
  // A lock held; released when destroyed.
  class Held {
   public:
    virtual ~Held() = default;
  };
  struct Taken {
    enum class Outcome { kTaken, kBusy, kFailed };
    Outcome outcome = Outcome::kFailed;
    std::unique_ptr<Held> lock;  // set when kTaken
    std::string reason;          // the system's reason when kFailed
  };

  virtual ~RunLocks() = default;
  // Takes the lock of the file `path` without waiting: kBusy when another
  // run (of this or another process) holds it.
  virtual Taken TryLock(const std::string& path) = 0;
};

// The system's locks: `flock` on POSIX, `LockFileEx` on Windows.
std::unique_ptr<RunLocks> MakeSystemRunLocks();

}  // namespace brenok

#endif  // BRENOK_PLATFORM_RUN_LOCK_H_
