// The clocks: the simulated one that headless time moves, the system one in a given time
// zone, and the process-wide choice between them.
#include <gtest/gtest.h>
#include <time.h>

#include "DeviceTestSupport.h"
#include "platform/device/Clock.h"
#include "platform/device/SimulatedClock.h"
#include "platform/device/SystemClock.h"

namespace {

using device::DateTime;
using device::SimulatedClock;

// Drives a simulated clock by hand, compares the system clock with known time zones, and switches
// the process-wide clock between the two. At turns text into the DateTime that the tests start
// from or expect; text that does not parse becomes a default DateTime, so a typo shows up as a
// failed comparison. TZ and the current clock are shared by the whole process, so the tests that
// change them put them back before they end.
DateTime At(const char* text) {
    return DateTime::Parse(text).value_or(DateTime{});
}

TEST(SimulatedClock, StandsStillUntilTimeIsFedToIt) {
    SimulatedClock clock(At("2026-12-31T23:59:59"));
    EXPECT_EQ(clock.LocalNow().ToString(), "2026-12-31T23:59:59");
    // Days of the week count from Sunday as 0, so 4 is Thursday.
    EXPECT_EQ(clock.LocalNow().dayOfWeek, 4);
    clock.Advance(0.5);
    EXPECT_EQ(clock.LocalNow().ToString(), "2026-12-31T23:59:59");
    // The first half second must be kept although it changed nothing visible: only together with
    // this one does it make the full second that rolls over the year.
    clock.Advance(0.5);
    EXPECT_EQ(clock.LocalNow().ToString(), "2027-01-01T00:00:00");
    EXPECT_EQ(clock.LocalNow().dayOfWeek, 5);
    // 59 days are the 31 of January and the 28 of February 2027, which is not a leap year.
    clock.Advance(86400.0 * 59);
    EXPECT_EQ(clock.LocalNow().ToString(), "2027-03-01T00:00:00");
}

// 1/60 has no exact binary form, so a plain sum of 60 frames can end just below 1 and lose a
// second. The cases one frame short (59, and 35999 of 36000) make sure that any allowance for this
// does not count a second too early.
TEST(SimulatedClock, FrameTimesAddUpToWholeSeconds) {
    struct Case {
        double frame;
        int frames;
        int seconds;
    };
    for (const Case c : {Case{1.0 / 60, 60, 1}, Case{1.0 / 60, 59, 0}, Case{1.0 / 3, 3, 1}, Case{0.1, 10, 1},
                         Case{1.0 / 60, 60 * 60 * 10, 600}, Case{1.0 / 60, 60 * 60 * 10 - 1, 599}}) {
        SimulatedClock clock(At("2026-03-05T14:30:00"));
        for (int i = 0; i < c.frames; ++i)
            clock.Advance(c.frame);
        EXPECT_EQ(DateTime::SecondsBetween(At("2026-03-05T14:30:00"), clock.LocalNow()), c.seconds)
            << c.frames << " frames of " << c.frame << " s";
    }
}

// A single NaN or infinity added to the running time would spoil every later reading, so such
// steps must leave the clock unchanged, as a negative one must.
TEST(SimulatedClock, IgnoresTimeThatCannotBeAFrame) {
    SimulatedClock clock(At("2026-03-05T14:30:00"));
    clock.Advance(-5.0);
    clock.Advance(std::numeric_limits<double>::quiet_NaN());
    clock.Advance(std::numeric_limits<double>::infinity());
    EXPECT_EQ(clock.LocalNow().ToString(), "2026-03-05T14:30:00");
}

TEST(SimulatedClock, CanBeSetBackLikeAPlayersClock) {
    SimulatedClock clock(At("2026-03-05T14:30:00"));
    clock.Advance(10.0);
    clock.Set(At("2026-03-04T09:00:00"));
    EXPECT_EQ(clock.LocalNow().ToString(), "2026-03-04T09:00:00");
    // Time runs on from the new setting; the 10 seconds fed in before Set no longer count.
    clock.Advance(1.0);
    EXPECT_EQ(clock.LocalNow().ToString(), "2026-03-04T09:00:01");
}

TEST(SimulatedClock, UtcFollowsTheSimulatedTimeZone) {
    // The offset is in seconds east of UTC, so 14:30 local at +3 hours is 11:30 UTC.
    SimulatedClock clock(At("2026-03-05T14:30:00"), 3 * 3600);
    EXPECT_EQ(clock.UtcSeconds(), At("2026-03-05T11:30:00").ToSeconds());
    clock.Advance(2.0);
    EXPECT_EQ(clock.UtcSeconds(), At("2026-03-05T11:30:02").ToSeconds());
}

// Runs the body with TZ set, restoring the process's zone afterwards.
template <typename Body>
void InTimeZone(const char* zone, Body body) {
    {
        // The inner block ends before the last tzset(), so TZ has its old value again when the C
        // library rereads it. In one scope the library would keep the test's zone.
        devicetest::ScopedEnv tz("TZ", zone);
        tzset();
        body();
    }
    tzset();
}

TEST(SystemClock, ShowsTheMachinesTimeZone) {
    auto& clock = device::SystemClock::Instance();
    // POSIX zone strings count hours west of Greenwich, the opposite of the offset here: XST-3 is
    // three hours ahead of UTC and YST+5 five hours behind.
    for (const auto& [zone, offset] :
         {std::pair{"UTC0", 0}, std::pair{"XST-3", 3 * 3600}, std::pair{"YST+5", -5 * 3600}}) {
        InTimeZone(zone, [&, offset = offset] {
            // Read the UTC clock on both sides so a second ticking over in between is allowed.
            const std::int64_t before = clock.UtcSeconds();
            const DateTime local = clock.LocalNow();
            const std::int64_t after = clock.UtcSeconds();
            // Taking the offset off the local time gives UTC, which has to lie between the two
            // readings.
            EXPECT_GE(local.ToSeconds() - offset, before) << zone;
            EXPECT_LE(local.ToSeconds() - offset, after) << zone;
            EXPECT_EQ(local.dayOfWeek, DateTime::FromSeconds(local.ToSeconds()).dayOfWeek) << zone;
        });
    }
}

TEST(CurrentClock, IsTheSystemClockUnlessAnotherIsSet) {
    EXPECT_EQ(&device::CurrentClock(), &device::SystemClock::Instance());
    SimulatedClock simulated(At("2026-03-05T14:30:00"));
    device::SetClock(&simulated);
    EXPECT_EQ(device::CurrentClock().LocalNow().ToString(), "2026-03-05T14:30:00");
    // The clock is held by pointer, so advancing the local object shows through CurrentClock() at
    // once.
    simulated.Advance(60.0);
    EXPECT_EQ(device::CurrentClock().LocalNow().ToString(), "2026-03-05T14:31:00");
    // Null selects the system clock again. This has to happen before simulated goes out of scope,
    // or the process would keep a pointer to a dead object.
    device::SetClock(nullptr);
    EXPECT_EQ(&device::CurrentClock(), &device::SystemClock::Instance());
}

}  // namespace
