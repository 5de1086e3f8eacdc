#include "app/window_feedback.h"

#include <chrono>
#include <cmath>

namespace brenok {

ShapeRect ProgressBandRect(double fraction) {
  if (!(fraction > 0)) fraction = 0;  // NaN too
  if (fraction > 1) fraction = 1;
  const int32_t last_column = 2 + static_cast<int32_t>(std::lround(23 * fraction));
  return {2, 5, last_column + 1, 7};
}

int64_t SteadyMillisecondClock::NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

WindowFeedback::WindowFeedback(BandCanvas& canvas, EventPump& pump, MillisecondClock& clock)
    : canvas_(canvas), pump_(pump), clock_(clock) {}

void WindowFeedback::ProgressBand(Rgb colour, double fraction) {
  const ShapeRect rect = ProgressBandRect(fraction);
  if (drawn_right_ == rect.right && drawn_colour_ == colour) return;
  canvas_.FillBand(rect, colour);
  drawn_right_ = rect.right;
  drawn_colour_ = colour;
}

void WindowFeedback::LetEventsRun() {
  if (stopped_) return;
  const int64_t now = clock_.NowMs();
  if (last_run_ms_ && now - *last_run_ms_ < kEventIntervalMs) return;
  RunEventsNow();
}

void WindowFeedback::RunEventsNow() {
  if (stopped_) return;
  pump_.RunPendingEvents();
  // Measured after the events ran: a long event (a dialog) starts a fresh
  // interval rather than making the next call run events again at once.
  last_run_ms_ = clock_.NowMs();
}

}  // namespace brenok
