// Run locks on POSIX: `flock` on a descriptor of the lock file, which the
// system releases when the descriptor is closed, or the process ends.

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/run_lock.h"
#include "platform/system_error.h"

namespace brenok {
namespace {

class HeldFile final : public RunLocks::Held {
 public:
  explicit HeldFile(int fd) : fd_(fd) {}
  ~HeldFile() override { ::close(fd_); }

 private:
  int fd_;
};

class PosixRunLocks final : public RunLocks {
 public:
  Taken TryLock(const std::string& path) override {
    Taken taken;
    // Never through a link: the lock file is a file of the folder.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0644);
    if (fd < 0) {
      taken.reason = SystemErrorText(errno);
      return taken;
    }
    int locked;
    while ((locked = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (locked != 0) {
      const int error = errno;
      ::close(fd);
      if (error == EWOULDBLOCK) {
        taken.outcome = Taken::Outcome::kBusy;
      } else {
        taken.reason = SystemErrorText(error);
      }
      return taken;
    }
    taken.outcome = Taken::Outcome::kTaken;
    taken.lock = std::make_unique<HeldFile>(fd);
    return taken;
  }
};

}  // namespace

std::unique_ptr<RunLocks> MakeSystemRunLocks() { return std::make_unique<PosixRunLocks>(); }

}  // namespace brenok
