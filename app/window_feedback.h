#ifndef BRENOK_APP_WINDOW_FEEDBACK_H_
#define BRENOK_APP_WINDOW_FEEDBACK_H_

#include <cstdint>
#include <optional>

#include "app/window_shape.h"
#include "platform/clock.h"
#include "platform/feedback.h"

namespace brenok {

// The pixels the progress band covers for `fraction` (0 to 1): from column 2
// to column 2 + 23 x fraction (rounded, inclusive) over rows 5 and 6, on the
// picture's title band. Right and bottom edges exclusive. Fractions outside
// 0..1 are clamped.
ShapeRect ProgressBandRect(double fraction);

// Where the band is drawn: the drop window's persistent image. Drawing must
// reach the screen before the call returns, because the batch may keep the
// event loop from running for a while.
class BandCanvas {
 public:
  virtual ~BandCanvas() = default;
  virtual void FillBand(const ShapeRect& rect, Rgb colour) = 0;
};

// Runs the window events that are waiting, then returns.
class EventPump {
 public:
  virtual ~EventPump() = default;
  virtual void RunPendingEvents() = 0;
};

// The feedback of the desktop program. The analysis asks for the band and
// for pending events far more often than the screen can show: the band is
// drawn only when its drawn width or colour changes, and pending events run
// at most once per kEventInterval, so that the work is not slowed by the
// event loop while the window still repaints and the menu still opens.
class WindowFeedback final : public Feedback {
 public:
  static constexpr uint32_t kEventIntervalMs = 20;

  WindowFeedback(BandCanvas& canvas, EventPump& pump, Clock& clock);

  void ProgressBand(Rgb colour, double fraction) override;
  void LetEventsRun() override;

  // Runs pending events now, whatever the interval (the points where the
  // window must be painted before going on).
  void RunEventsNow();

  // After this, pending events no longer run: the program is ending and the
  // work on the stack only has to finish.
  void StopEvents() { stopped_ = true; }

 private:
  BandCanvas& canvas_;
  EventPump& pump_;
  Clock& clock_;
  std::optional<uint32_t> last_run_ms_;
  // What the band shows now (right edge and colour), to skip repeats.
  std::optional<int32_t> drawn_right_;
  Rgb drawn_colour_;
  bool stopped_ = false;
};

}  // namespace brenok

#endif  // BRENOK_APP_WINDOW_FEEDBACK_H_
