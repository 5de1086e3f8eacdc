#ifndef BRENOK_PLATFORM_CLOCK_H_
#define BRENOK_PLATFORM_CLOCK_H_

#include <cstdint>
#include <memory>

namespace brenok {

// A steady millisecond counter and a short sleep.
class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since some fixed moment; wraps around at 2^32.
  virtual uint32_t TickCount() = 0;
  // Sleeps about `milliseconds` (used between event runs of a pause).
  virtual void SleepFor(uint32_t milliseconds) = 0;
};

// The system's steady clock.
std::unique_ptr<Clock> MakeSystemClock();

}  // namespace brenok

#endif  // BRENOK_PLATFORM_CLOCK_H_
