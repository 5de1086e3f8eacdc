/*
 * Implements Clock over GetTickCount and Sleep; the tick count wraps to zero after about 49.7 days
 * of uptime.
 */
#include <windows.h>

#include "platform/clock.h"

namespace brenok {
namespace {

class SystemClock final : public Clock {
 public:
  uint32_t TickCount() override { return GetTickCount(); }
  void SleepFor(uint32_t milliseconds) override { Sleep(milliseconds); }
};

}  // namespace

std::unique_ptr<Clock> MakeSystemClock() { return std::make_unique<SystemClock>(); }

}  // namespace brenok
