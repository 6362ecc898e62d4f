// A clock that stands still until it is told how much time passed: --now starts it at a
// given local date and time, and the headless loop feeds it the simulated frame time, so a
// run of simulated minutes moves the game's clock by minutes however fast the CPU is.
#pragma once

#include <cstdint>

#include "platform/device/Clock.h"

namespace device {

class SimulatedClock final : public Clock {
public:
    // `utcOffsetSeconds` is the simulated time zone: local time = UTC + offset.
    explicit SimulatedClock(const DateTime& start, int utcOffsetSeconds = 0);

    // Moves the clock on. Negative, infinite or NaN amounts are ignored (a frame time never
    // is one); use Set() to move the clock back, as a player changing their clock would.
    void Advance(double seconds);
    void Set(const DateTime& localNow);

    DateTime LocalNow() override;
    std::int64_t UtcSeconds() override;

private:
    std::int64_t WholeSecondsElapsed() const;

    std::int64_t startLocalSeconds;
    int utcOffsetSeconds;
    std::int64_t elapsedNanoseconds = 0;
};

}  // namespace device
