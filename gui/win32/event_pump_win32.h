#ifndef BRENOK_GUI_WIN32_EVENT_PUMP_WIN32_H_
#define BRENOK_GUI_WIN32_EVENT_PUMP_WIN32_H_

#include "app/window_feedback.h"

namespace brenok {

// Runs the messages waiting in this thread's queue (PeekMessageW and
// DispatchMessageW). A quit message is put back for the main loop.
class Win32EventPump final : public EventPump {
 public:
  void RunPendingEvents() override;
};

}  // namespace brenok

#endif  // BRENOK_GUI_WIN32_EVENT_PUMP_WIN32_H_
