#ifndef BRENOK_PLATFORM_FEEDBACK_H_
#define BRENOK_PLATFORM_FEEDBACK_H_

#include <string_view>

namespace brenok {

// A colour of the progress band.
struct Rgb {
  unsigned char r = 0;
  unsigned char g = 0;
  unsigned char b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr Rgb kBandRed{255, 0, 0};       // reading a source file
inline constexpr Rgb kBandYellow{255, 255, 0};  // analysing its lines
inline constexpr Rgb kBandBlue{0, 0, 255};      // writing reports; full blue at rest

// What the analysis and the writers tell the user while they work: the
// progress band over the drop window's title band, and the points at which
// pending window events may run. The desktop program draws the band; the
// command line may show its own indicator or nothing.
class Feedback {
 public:
  virtual ~Feedback() = default;
  // Draws the band in `colour` over the fraction `fraction` (0 to 1) of its
  // width. REQUIRES: 0 <= fraction <= 1.
  virtual void ProgressBand(Rgb colour, double fraction) = 0;
  // Lets pending window events run. Called often (about twice per source
  // line); implementations throttle it.
  virtual void LetEventsRun() = 0;
  // A guarded step named `step` failed and was skipped; the work went on
  // without it. Nothing is shown to the user (the failure policy shows no
  // messages); tests watch it to catch skips nobody expected.
  virtual void StepSkipped(std::string_view step) { (void)step; }
};

// Feedback that shows nothing.
class NullFeedback final : public Feedback {
 public:
  void ProgressBand(Rgb, double) override {}
  void LetEventsRun() override {}
};

}  // namespace brenok

#endif  // BRENOK_PLATFORM_FEEDBACK_H_
