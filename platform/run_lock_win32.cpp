// Run locks on Windows: `LockFileEx` on a handle of the lock file, which
// the system releases when the handle is closed, or the process ends.

#include <windows.h>

#include <system_error>

#include "platform/run_lock.h"
#include "platform/wide_string_win32.h"

namespace brenok {
namespace {

class HeldFile final : public RunLocks::Held {
 public:
  explicit HeldFile(HANDLE handle) : handle_(handle) {}
  ~HeldFile() override {
    // The range has to be the one TryLock locked: one byte at offset 0, which the zeroed
    // OVERLAPPED gives.
    OVERLAPPED where = {};
    UnlockFileEx(handle_, 0, 1, 0, &where);
    CloseHandle(handle_);
  }

 private:
  HANDLE handle_;
};

std::string ErrorText(DWORD error) {
  return std::system_category().message(static_cast<int>(error));
}

class WindowsRunLocks final : public RunLocks {
 public:
  Taken TryLock(const std::string& path) override {
    Taken taken;
    // Sharing is left fully open so that a second run can open the file too and learn from
    // LockFileEx that it is busy. A link is opened itself, not followed.
    const HANDLE handle =
        CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      taken.reason = ErrorText(GetLastError());
      return taken;
    }
    OVERLAPPED where = {};
    // The locked byte may lie past the end of the file, so a newly made, empty file can be locked.
    if (!LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &where)) {
      // Read before CloseHandle, which may change the last error.
      const DWORD error = GetLastError();
      CloseHandle(handle);
      if (error == ERROR_LOCK_VIOLATION || error == ERROR_SHARING_VIOLATION) {
        taken.outcome = Taken::Outcome::kBusy;
      } else {
        taken.reason = ErrorText(error);
      }
      return taken;
    }
    taken.outcome = Taken::Outcome::kTaken;
    // From here the HeldFile owns the handle and closes it.
    taken.lock = std::make_unique<HeldFile>(handle);
    return taken;
  }
};

}  // namespace

std::unique_ptr<RunLocks> MakeSystemRunLocks() { return std::make_unique<WindowsRunLocks>(); }

}  // namespace brenok
