// The clock the game reads the local date and time from, and the process-wide choice of it:
// the machine's own clock by default, a simulated one for --now, headless runs and tests.
#pragma once

#include <cstdint>

#include "platform/device/DateTime.h"

namespace device {

class Clock {
public:
    virtual ~Clock() = default;
    // The date and time the player's clock shows now, in their time zone.
    virtual DateTime LocalNow() = 0;
    // Seconds since 1970-01-01T00:00:00 UTC: does not jump with time zones or daylight saving.
    virtual std::int64_t UtcSeconds() = 0;
};

// The clock every caller of CurrentClock() reads from now on; nullptr restores the system
// clock. The clock is not owned and must outlive its use.
void SetClock(Clock* clock);
Clock& CurrentClock();

}  // namespace device
