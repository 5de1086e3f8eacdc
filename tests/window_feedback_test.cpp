/*
 * Checks the geometry of the progress band and how WindowFeedback thins out drawing and event
 * handling. The fakes record fills, count event runs and hold the clock still until a test moves
 * it, so each expected count follows from the calls alone.
 */
#include "app/window_feedback.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/platform_fakes.h"

namespace brenok {
namespace {

struct Fill {
  ShapeRect rect;
  Rgb colour;
};

class RecordingCanvas final : public BandCanvas {
 public:
  void FillBand(const ShapeRect& rect, Rgb colour) override { fills.push_back({rect, colour}); }
  std::vector<Fill> fills;
};

class CountingPump final : public EventPump {
 public:
  void RunPendingEvents() override { ++runs; }
  int runs = 0;
};

using testing::FakeClock;

// The band is at least one column wide. Fractions outside 0 to 1 are clamped: -1.0 gives right
// edge 3 as 0.0 does, and 2.0 gives 26 as 1.0 does.
TEST(ProgressBandRect, RunsFromColumnTwoOverRowsFiveAndSix) {
  struct Case {
    double fraction;
    int32_t right;  // exclusive
  } cases[] = {{0.0, 3}, {0.5, 15}, {1.0, 26}, {-1.0, 3}, {2.0, 26}, {0.02, 3}, {0.03, 4}};
  for (const Case& c : cases) {
    const ShapeRect r = ProgressBandRect(c.fraction);
    EXPECT_EQ(r.left, 2) << c.fraction;
    EXPECT_EQ(r.top, 5) << c.fraction;
    EXPECT_EQ(r.bottom, 7) << c.fraction;
    EXPECT_EQ(r.right, c.right) << c.fraction;
  }
}

TEST(WindowFeedback, DrawsTheBandOnlyWhenItsWidthOrColourChanges) {
  RecordingCanvas canvas;
  CountingPump pump;
  FakeClock clock;
  WindowFeedback feedback(canvas, pump, clock);
  // These 1001 calls pass through widths of 1 to 24 columns, hence 24 fills. Yellow at the same
  // width is one fill more, and its repetition none.
  for (int i = 0; i <= 1000; ++i) feedback.ProgressBand(kBandRed, i / 1000.0);
  EXPECT_EQ(canvas.fills.size(), 24u);  // one per drawn width
  feedback.ProgressBand(kBandYellow, 1.0);
  feedback.ProgressBand(kBandYellow, 1.0);
  ASSERT_EQ(canvas.fills.size(), 25u);
  EXPECT_EQ(canvas.fills.back().colour, kBandYellow);
  EXPECT_EQ(canvas.fills.back().rect.right, 26);
}

TEST(WindowFeedback, RunsPendingEventsAtMostEveryTwentyMilliseconds) {
  RecordingCanvas canvas;
  CountingPump pump;
  FakeClock clock;
  // After 19 ms the counter has wrapped to 3, and that must still count as 19 ms elapsed, not as a
  // huge or negative interval.
  clock.now = 0xFFFFFFF0u;  // the millisecond counter wraps on the way
  WindowFeedback feedback(canvas, pump, clock);
  feedback.LetEventsRun();  // the first call runs at once
  EXPECT_EQ(pump.runs, 1);
  for (int i = 0; i < 100; ++i) feedback.LetEventsRun();
  clock.now += 19;
  feedback.LetEventsRun();
  EXPECT_EQ(pump.runs, 1);
  clock.now += 1;
  feedback.LetEventsRun();
  EXPECT_EQ(pump.runs, 2);
  feedback.RunEventsNow();  // forced, whatever the interval
  EXPECT_EQ(pump.runs, 3);
  clock.now += 5;
  feedback.LetEventsRun();
  EXPECT_EQ(pump.runs, 3);
  clock.now += 500;
  // Stopping outranks both ways to run events: neither the long elapsed time nor the forced call
  // reaches the pump afterwards.
  feedback.StopEvents();
  feedback.LetEventsRun();
  feedback.RunEventsNow();
  EXPECT_EQ(pump.runs, 3);
}

}  // namespace
}  // namespace brenok
