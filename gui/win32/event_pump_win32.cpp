/*
 * Handles the messages already waiting for this thread and returns without waiting for more.
 */
#include "gui/win32/event_pump_win32.h"

#include <windows.h>

namespace brenok {

void Win32EventPump::RunPendingEvents() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // PeekMessageW has removed the quit message; returning at once keeps this loop from fetching
      // it again.
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

}  // namespace brenok
