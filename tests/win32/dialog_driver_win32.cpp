/*
 * Lets scripted steps act on modal dialogs through a timer on a message-only window. The modal
 * loop dispatches WM_TIMER, Proc finds the driver in the window's user data, and Tick runs the
 * next step once its dialog is visible. The driver therefore has to exist before the modal call,
 * on the same thread.
 */
#include "dialog_driver_win32.h"

#include "gui/win32/dialog_frame_win32.h"

namespace brenok::testing {

namespace {
constexpr wchar_t kTimerClass[] = L"BrenokTestDialogDriver";
constexpr UINT_PTR kTimer = 1;
}  // namespace

DialogDriver::DialogDriver(std::vector<Step> steps) : steps_(std::move(steps)) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = &Proc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = kTimerClass;
  // From the second driver on, the class is already registered and this call fails; the window is
  // then created from the class that is there.
  RegisterClassW(&wc);
  timer_window_ = CreateWindowExW(0, kTimerClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
  // Set before the timer starts, so that the first tick already finds its driver.
  SetWindowLongPtrW(timer_window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetTimer(timer_window_, kTimer, 20, nullptr);
}

DialogDriver::~DialogDriver() {
  KillTimer(timer_window_, kTimer);
  DestroyWindow(timer_window_);
}

LRESULT CALLBACK DialogDriver::Proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_TIMER) {
    if (auto* self = reinterpret_cast<DialogDriver*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA))) {
      self->Tick();
    }
    return 0;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

void DialogDriver::Tick() {
  if (next_ >= steps_.size()) return;
  const std::wstring& title = steps_[next_].title;
  HWND dialog = FindWindowW(L"#32770", title.empty() ? nullptr : title.c_str());
  // A missing or still hidden dialog leaves next_ as it is, and the next tick looks again.
  if (dialog == nullptr || !IsWindowVisible(dialog)) return;
  // The step may open a nested box whose loop ticks again: the step counts
  // as done before it runs.
  Step& step = steps_[next_++];
  step.act(dialog);
}

std::wstring WindowText(HWND window) { return WindowTextOf(window); }

// SendMessageW returns only once the click is handled. A click that opens a nested box stays here
// until that box closes, and later steps run meanwhile.
void Click(HWND dialog, int id) { SendMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

std::wstring BoxText(HWND box) {
  std::wstring text;
  EnumChildWindows(
      box,
      [](HWND child, LPARAM found) -> BOOL {
        wchar_t kind[32] = {};
        GetClassNameW(child, kind, 32);
        const std::wstring caption = WindowText(child);
        // Statics without text, such as an icon, are passed over; returning FALSE ends the
        // enumeration at the first match.
        if (lstrcmpiW(kind, L"Static") != 0 || caption.empty()) return TRUE;
        *reinterpret_cast<std::wstring*>(found) = caption;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&text));
  return text;
}

}  // namespace brenok::testing
