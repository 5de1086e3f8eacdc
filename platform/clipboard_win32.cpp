// The Windows clipboard, as Unicode text (CF_UNICODETEXT); the system
// offers it in the ANSI code page (CF_TEXT) to programs that ask for that.
// The data belongs to the system once set, so it stays pasteable after the
// program has ended.

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "platform/clipboard.h"
#include "platform/wide_string_win32.h"

namespace brenok {
namespace {

// Another program may hold the clipboard for a moment.
constexpr int kOpenTries = 10;
constexpr DWORD kOpenRetryMs = 20;

// A hidden message-only window owns the clipboard while it is set: with no
// owner at all, setting data is allowed to fail.
class OwnerWindow {
 public:
  OwnerWindow()
      : hwnd_(CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              GetModuleHandleW(nullptr), nullptr)) {}
  ~OwnerWindow() {
    if (hwnd_ != nullptr) DestroyWindow(hwnd_);
  }
  OwnerWindow(const OwnerWindow&) = delete;
  OwnerWindow& operator=(const OwnerWindow&) = delete;
  HWND get() const { return hwnd_; }

 private:
  HWND hwnd_;
};

bool OpenWithRetries(HWND owner) {
  for (int i = 0; i < kOpenTries; ++i) {
    if (OpenClipboard(owner)) return true;
    Sleep(kOpenRetryMs);
  }
  return false;
}

// Copies `text` and its terminating NUL into movable global memory, as the
// clipboard takes it; null when there is no memory.
HGLOBAL GlobalCopy(const std::wstring& text) {
  const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (memory == nullptr) return nullptr;
  void* target = GlobalLock(memory);
  if (target == nullptr) {
    GlobalFree(memory);
    return nullptr;
  }
  std::memcpy(target, text.c_str(), bytes);
  GlobalUnlock(memory);
  return memory;
}

class WindowsClipboard final : public Clipboard {
 public:
  bool SetText(const std::string& utf8) override {
    HGLOBAL memory = GlobalCopy(WideFromUtf8(utf8));
    if (memory == nullptr) return Fail("not enough memory for the text");
    OwnerWindow owner;
    if (!OpenWithRetries(owner.get())) {
      GlobalFree(memory);
      return Fail("it is held by another program");
    }
    bool set = EmptyClipboard() && SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    if (!set) GlobalFree(memory);  // not taken over by the system
    CloseClipboard();
    return set || Fail("the text was refused");
  }

 private:
  static bool Fail(const char* why) {
    std::fprintf(stderr, "brenok: the clipboard cannot be set: %s\n", why);
    return false;
  }
};

}  // namespace

std::unique_ptr<Clipboard> MakeDesktopClipboard() { return std::make_unique<WindowsClipboard>(); }

}  // namespace brenok
