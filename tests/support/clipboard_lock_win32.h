#ifndef BRENOK_TESTS_SUPPORT_CLIPBOARD_LOCK_WIN32_H_
#define BRENOK_TESTS_SUPPORT_CLIPBOARD_LOCK_WIN32_H_

#include <windows.h>

namespace brenok::testing {

// The clipboard is one for the whole system, and CTest runs tests in
// parallel processes: a test that sets it and reads it back holds this lock
// meanwhile.
class ClipboardTestLock {
 public:
  ClipboardTestLock() : mutex_(CreateMutexW(nullptr, FALSE, L"Local\\brenok-tests-clipboard")) {
    if (mutex_ != nullptr) WaitForSingleObject(mutex_, 30000);
  }
  ~ClipboardTestLock() {
    if (mutex_ != nullptr) {
      ReleaseMutex(mutex_);
      CloseHandle(mutex_);
    }
  }
  ClipboardTestLock(const ClipboardTestLock&) = delete;
  ClipboardTestLock& operator=(const ClipboardTestLock&) = delete;

 private:
  HANDLE mutex_;
};

}  // namespace brenok::testing

#endif  // BRENOK_TESTS_SUPPORT_CLIPBOARD_LOCK_WIN32_H_
