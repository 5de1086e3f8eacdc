/*
 * Counts and sleeps by POSIX calls; the monotonic clock keeps the count unaffected when the
 * system's date is set.
 */
#include <errno.h>
#include <time.h>

#include "platform/clock.h"

namespace brenok {
namespace {

class SystemClock final : public Clock {
 public:
  uint32_t TickCount() override {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const uint64_t ms =
        static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    // Keeps the low 32 bits: 4294967297 ms reads as 1.
    return static_cast<uint32_t>(ms);
  }
  void SleepFor(uint32_t milliseconds) override {
    timespec wait{static_cast<time_t>(milliseconds / 1000),
                  static_cast<long>(milliseconds % 1000) * 1000000L};
    // After a signal, `wait` holds the time left, so only that is slept.
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
  }
};

}  // namespace

std::unique_ptr<Clock> MakeSystemClock() { return std::make_unique<SystemClock>(); }

}  // namespace brenok
