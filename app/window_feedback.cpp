#include "app/window_feedback.h"

#include <cmath>

namespace brenok {

ShapeRect ProgressBandRect(double fraction) {
  if (!(fraction > 0)) fraction = 0;  // NaN too
  if (fraction > 1) fraction = 1;
  const int32_t last_column = 2 + static_cast<int32_t>(std::lround(23 * fraction));
  return {2, 5, last_column + 1, 7};
}

WindowFeedback::WindowFeedback(BandCanvas& canvas, EventPump& pump, Clock& clock)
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
  const uint32_t now = clock_.TickCount();
  if (last_run_ms_ && static_cast<uint32_t>(now - *last_run_ms_) < kEventIntervalMs) return;
  RunEventsNow();
}

void WindowFeedback::RunEventsNow() {
  if (stopped_) return;
  pump_.RunPendingEvents();
  // Measured after the events ran: a long event (a dialog) starts a fresh
  // interval rather than making the next call run events again at once.
  last_run_ms_ = clock_.TickCount();
}

}  // namespace brenok
