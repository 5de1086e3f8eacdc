#ifndef BRENOK_TESTS_WIN32_DIALOG_DRIVER_WIN32_H_
#define BRENOK_TESTS_WIN32_DIALOG_DRIVER_WIN32_H_

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace brenok::testing {

// Plays a user in front of the modal dialogs a test opens on this thread:
// every 20 ms, while a modal loop runs, it looks for a window of class
// "#32770" titled as the next step says (any title when it gives none), and
// runs that step on it. Steps
// run in order, each once; a step that closes its dialog lets the modal
// call return.
class DialogDriver {
 public:
  struct Step {
    std::wstring title;
    std::function<void(HWND dialog)> act;
  };
  explicit DialogDriver(std::vector<Step> steps);
  ~DialogDriver();
  DialogDriver(const DialogDriver&) = delete;
  DialogDriver& operator=(const DialogDriver&) = delete;

  // How many steps have run.
  size_t done() const { return next_; }

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  void Tick();

  std::vector<Step> steps_;
  size_t next_ = 0;
  HWND timer_window_ = nullptr;
};

// The text of a window.
std::wstring WindowText(HWND window);

// Clicks the button `id` of `dialog`.
void Click(HWND dialog, int id);

// The message of a message box: its first static text that is not empty.
std::wstring BoxText(HWND box);

}  // namespace brenok::testing

#endif  // BRENOK_TESTS_WIN32_DIALOG_DRIVER_WIN32_H_
