// The come-back reminder scheduled at start: the delay from the weekly table and the clock,
// the replaced reminder, and the table times the game reads.
#include <gtest/gtest.h>

#include "core/Modules.h"
#include "localization/AllLanguages.h"
#include "platform/device/Clock.h"
#include "platform/device/SimulatedClock.h"
#include "platform/engine/LayerLog.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/sdk/notifications/ScriptedNotifications.h"
#include "services/CallNotifications.h"

namespace {

using notifications::ScriptedNotifications;

// Starts CallNotifications in a small world under a simulated clock and reads back what it sent to
// a scripted notification plugin. StartAt does the work: it sets the time, creates the behaviour,
// lets the test edit the weekly table, runs one frame, and returns the reminder that was
// scheduled. Clock, log sink, plugin and language index are global, so TearDown puts them back.
// The table-time parser is tested apart, without a world.
class Reminders : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        engine::SetLogSink([this](std::string_view line) { log.emplace_back(line); });
        FreshPlugin();
    }
    // Replaces the plugin and with it the recorded calls. StartAt expects exactly two calls, so a
    // test that starts the behaviour several times needs this before each start.
    void FreshPlugin() {
        auto backend = std::make_unique<ScriptedNotifications>();
        plugin = backend.get();
        notifications::SetBackend(std::move(backend));
    }
    void TearDown() override {
        notifications::SetBackend(nullptr);
        // The device layer holds a bare pointer to the fixture's clock and the log sink captures
        // the fixture, so both are cleared before its members go.
        device::SetClock(nullptr);
        engine::SetLogSink({});
        Modules::indexLanguage = 0;
    }

    // The behaviour starts at `now` with the table as `edit` leaves it; its one reminder.
    notifications::Notification StartAt(const char* now,
                                        const std::function<void(CallNotifications&)>& edit = {}) {
        clock = std::make_unique<device::SimulatedClock>(*device::DateTime::Parse(now));
        device::SetClock(clock.get());
        auto* call = engine::CreateObject("CallNotifications")->AddComponent<CallNotifications>();
        // The edit falls between creating the component and its first frame, which is when the
        // behaviour reads the table and schedules.
        if (edit) edit(*call);
        world.Frame(1 / 60.0f);
        const auto& calls = plugin->calls();
        // One cancel followed by one schedule. The cancel carries id 1, the id the new reminder
        // also uses, so a second start replaces the reminder instead of adding to it.
        EXPECT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls.front().kind, ScriptedNotifications::Call::cancel);  // the old one goes first
        EXPECT_EQ(calls.front().notification.id, 1);
        return calls.back().notification;
    }

    engine::World world;
    std::unique_ptr<device::SimulatedClock> clock;
    ScriptedNotifications* plugin = nullptr;
    std::vector<std::string> log;
};

constexpr std::int64_t day = 86400;

TEST_F(Reminders, EveryDayAllowedIsFourDaysOnAtTheTableTimeCountedFromNow) {
    // Title and text are taken from the language tables at this index, so it is set before the
    // start.
    Modules::indexLanguage = 2;
    // Thursday, 14:30; the table time 19:00 is 4.5 hours ahead.
    const auto n = StartAt("2026-03-05T14:30:00");
    EXPECT_EQ(n.id, 1);
    // 19:00 less 14:30 is 4.5 hours, or 16200 s; with 4 x 86400 that makes 361800 s. The repeat
    // interval equals this first delay, not a full week.
    EXPECT_EQ(n.delaySeconds, 4 * day + 16200);
    EXPECT_EQ(n.repeatSeconds, n.delaySeconds);
    EXPECT_EQ(n.title, AllLanguages::notifiTitle[2]);
    EXPECT_EQ(n.text, AllLanguages::notifiContent[2]);
    EXPECT_EQ(n.accent, (notifications::Rgba{255, 68, 68, 255}));
    EXPECT_TRUE(n.sound && n.vibrate && n.lights);
    EXPECT_EQ(n.largeIcon, "app_icon");
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(),
              "=====\nRimind after: 4 days count down: " + std::to_string(4 * day + 16200) + " secs\n======");
}

TEST_F(Reminders, TheDelayFollowsTheTable) {
    const struct {
        const char* name;
        const char* now;
        std::function<void(CallNotifications&)> edit;
        std::int64_t delay;
    } cases[] = {
        {"a table time earlier than now shortens the delay", "2026-03-05T14:30:00",
         [](CallNotifications& c) { c.dayOfWeek[3].time = "10:00:00"; }, 4 * day - 16200},
        // Sunday: the entries from Wednesday on refuse, so the count is 4 days and n - 1 = 7 is
        // past the table; the week wraps round to Sunday's time.
        {"past the end of the table wraps to the start", "2026-03-01T08:00:00",
         [](CallNotifications& c) {
             for (int i = 3; i < 7; ++i)
                 c.dayOfWeek[i].alowRemind = false;
             // 9:00 AM is one hour after the 08:00 start, which gives the 3600 s on top of the
             // eight whole days.
             c.dayOfWeek[0].time = "9:00 AM";
         },
         8 * day + 3600},
        {"a refused day at m - 1 counts one more day", "2026-03-05T12:00:00",
         [](CallNotifications& c) { c.dayOfWeek[0].alowRemind = false; }, 5 * day + 7 * 3600},
        {"an unreadable time reminds at this time of day", "2026-03-05T14:30:00",
         [](CallNotifications& c) { c.dayOfWeek[3].time = "half past seven"; }, 4 * day},
        {"a short table is only read where it has entries", "2026-03-07T14:30:00",
         [](CallNotifications& c) { c.dayOfWeek.resize(2); }, 4 * day + 16200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FreshPlugin();
        // The expected delays are whole days plus the table time less the time now: 19:00 less
        // 12:00 gives 7 x 3600 in the refused-day case, and an unreadable time adds nothing,
        // leaving 4 days.
        EXPECT_EQ(StartAt(c.now, c.edit).delaySeconds, c.delay);
    }
}

TEST_F(Reminders, WithoutRepeatItIsOneInexactReminder) {
    // With loopRemind off the interval is 0, which stands for no repeat, and the schedule mode
    // becomes inexact.
    const auto n = StartAt("2026-03-05T14:30:00", [](CallNotifications& c) { c.loopRemind = false; });
    EXPECT_EQ(n.repeatSeconds, 0);
    EXPECT_EQ(n.mode, notifications::ExecuteMode::inexact);
}

// Results are seconds since midnight, so 19:30:15 is 19 x 3600 + 1815 = 70215. With AM or PM, 12
// am is 0 and 12 pm stays 12. Midnight's 0 is a valid time and differs from nullopt, the answer
// for text that cannot be read: hours past the range, missing minutes, a sign or trailing
// characters. A leading space is accepted.
TEST(ReminderTimes, TableTimesReadAsTheClockShowsThem) {
    const struct {
        const char* text;
        std::optional<int> seconds;
    } cases[] = {
        {"19:30", 19 * 3600 + 1800},   {"19:30:15", 19 * 3600 + 1815},
        {"7:30 PM", 19 * 3600 + 1800}, {"12:00 am", 0},
        {"12:05 pm", 12 * 3600 + 300}, {" 08:00:00", 8 * 3600},
        {"24:00", std::nullopt},       {"19:60", std::nullopt},
        {"13:00 PM", std::nullopt},    {"", std::nullopt},
        {"7", std::nullopt},           {"-1:00", std::nullopt},
        {"19:30:00x", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CallNotifications::ParseTimeOfDay(c.text), c.seconds) << '"' << c.text << '"';
}

}  // namespace
