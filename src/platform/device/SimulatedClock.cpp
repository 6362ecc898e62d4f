// The simulated clock keeps elapsed time in whole nanoseconds so that thousands of frames add
// up without drift.
#include "platform/device/SimulatedClock.h"

#include <cmath>

namespace device {
namespace {

// Frame times such as 1/60 s are not exact in binary, and rounded to nanoseconds sixty of
// them can land a hair under one second (three frames of 1/3 s do). A microsecond of slack
// makes the clock tick over when the player would expect it to.
constexpr std::int64_t tickSlackNanoseconds = 1000;
constexpr std::int64_t nanosecondsPerSecond = 1000000000;
// A century: far beyond any run, and small enough that the sum never overflows.
constexpr double largestStepSeconds = 100.0 * 365 * 86400;

}  // namespace

SimulatedClock::SimulatedClock(const DateTime& start, int utcOffsetSeconds)
    : startLocalSeconds(start.ToSeconds()), utcOffsetSeconds(utcOffsetSeconds) {}

void SimulatedClock::Advance(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0) return;
    if (seconds > largestStepSeconds) seconds = largestStepSeconds;
    elapsedNanoseconds += std::llround(seconds * static_cast<double>(nanosecondsPerSecond));
}

void SimulatedClock::Set(const DateTime& localNow) {
    startLocalSeconds = localNow.ToSeconds();
    elapsedNanoseconds = 0;
}

std::int64_t SimulatedClock::WholeSecondsElapsed() const {
    return (elapsedNanoseconds + tickSlackNanoseconds) / nanosecondsPerSecond;
}

DateTime SimulatedClock::LocalNow() {
    return DateTime::FromSeconds(startLocalSeconds + WholeSecondsElapsed());
}

std::int64_t SimulatedClock::UtcSeconds() {
    return startLocalSeconds - utcOffsetSeconds + WholeSecondsElapsed();
}

}  // namespace device
