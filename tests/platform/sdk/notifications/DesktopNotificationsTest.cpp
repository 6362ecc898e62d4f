// The desktop's reminders: kept in the store across runs, shown once when due (while the game
// runs or at the next start), and put on the screen through a notification daemon on a session
// bus of the test's own.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>

#include "BusTestSupport.h"
#include "platform/device/SimulatedClock.h"
#include "platform/engine/LayerLog.h"
#include "platform/sdk/notifications/DbusNotificationService.h"
#include "platform/sdk/notifications/DesktopNotifications.h"

using namespace notifications;

namespace {

// Stands for the saved settings: it lives in the test, outside DesktopNotifications, so a second
// instance opened on it finds what the first one stored. A missing key reads as an empty string.
class MemoryStore final : public KeyValueStore {
public:
    std::string GetString(std::string_view key) const override {
        auto it = entries.find(std::string(key));
        return it == entries.end() ? std::string() : it->second;
    }
    void SetString(std::string_view key, std::string_view value) override {
        entries[std::string(key)] = value;
    }
    void DeleteKey(std::string_view key) override { entries.erase(std::string(key)); }
    void Save() override { ++saves; }
    std::map<std::string, std::string> entries;
    int saves = 0;
};

// Writes into a vector the test owns, because the service itself is handed over to
// DesktopNotifications and goes away with it.
class RecordingService final : public NotificationService {
public:
    explicit RecordingService(std::vector<Notification>& shown) : shown_(shown) {}
    void Show(const Notification& n) override { shown_.push_back(n); }

private:
    std::vector<Notification>& shown_;
};

// The bus worker writes its lines from its own thread; the engine's sink is called under its
// lock, so the test reads the lines only after the worker is gone or between its polls.
std::vector<std::string> gLines;
void CaptureLine(std::string_view line) {
    gLines.emplace_back(line);
}

// The text holds &, < and > on purpose: the store must bring them back unchanged, and the bus test
// checks how they are escaped.
Notification Reminder(int id, std::int64_t delay, std::int64_t repeat = 0) {
    Notification n;
    n.id = id;
    n.delaySeconds = delay;
    n.repeatSeconds = repeat;
    n.title = "Kestrovan Dash";
    n.text = "Come back & run <now>";
    n.accent = {255, 68, 68, 255};
    n.largeIcon = "app_icon";
    n.mode = ExecuteMode::inexact;
    return n;
}

class DesktopNotificationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        gLines.clear();
        engine::SetLogSink(CaptureLine);
    }
    void TearDown() override { engine::SetLogSink(nullptr); }

    // Each call is one run of the game: a new instance on the same store, clock and shown list.
    // Reminders already due are shown during construction, before any Update.
    std::unique_ptr<DesktopNotifications> Open() {
        return std::make_unique<DesktopNotifications>(store, std::make_unique<RecordingService>(shown),
                                                      &clock);
    }

    device::SimulatedClock clock{*device::DateTime::Parse("2026-03-05T14:30:00")};
    MemoryStore store;
    std::vector<Notification> shown;
};

}  // namespace

TEST_F(DesktopNotificationsTest, ShownOnceWhenDueWhileTheGameRuns) {
    auto reminders = Open();
    reminders->Send(Reminder(1, 60));
    reminders->Send(Reminder(1, 120));  // the same id replaces the first
    ASSERT_EQ(reminders->List().size(), 1u);

    // At 119 s the first reminder's 60 s are long past, so an empty list proves it was replaced;
    // the second is still one second short of its 120.
    clock.Advance(119);
    reminders->Update();
    EXPECT_TRUE(shown.empty());
    clock.Advance(1);
    reminders->Update();
    // The second Update at the same time must add nothing, or the size below would be 2.
    reminders->Update();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Come back & run <now>");
    EXPECT_TRUE(reminders->List().empty());
    // With the last reminder gone the key itself is removed, rather than left holding an empty
    // list.
    EXPECT_FALSE(store.entries.count(std::string(DesktopNotifications::kStoreKey)));
}

TEST_F(DesktopNotificationsTest, CancelledReminderIsNeverShown) {
    auto reminders = Open();
    reminders->Send(Reminder(1, 10));
    reminders->Send(Reminder(2, 20));
    reminders->Cancel(1);
    reminders->Cancel(7);  // unknown: no error
    // Past both due times, 10 and 20, so only the cancel can keep reminder 1 back.
    clock.Advance(30);
    reminders->Update();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].id, 2);
}

TEST_F(DesktopNotificationsTest, KeptAcrossRunsAndShownAtTheNextStartWhenDueWhileClosed) {
    const std::int64_t start = clock.UtcSeconds();
    {
        auto reminders = Open();
        reminders->Send(Reminder(1, 100, 100));
        reminders->Send(Reminder(2, 5000));
    }
    // Reminder 1 was due at 100, 200 and 300 s after the start, so the next time on its grid is
    // 400, not 350 + 100.
    clock.Advance(350);  // three repeats of reminder 1 came due while the game was closed
    auto reminders = Open();
    ASSERT_EQ(shown.size(), 1u);  // shown once, not three times
    EXPECT_EQ(shown[0].id, 1);
    const auto list = reminders->List();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].notification.id, 1);
    EXPECT_EQ(list[0].dueUtcSeconds, start + 400);  // the first repeat still ahead
    EXPECT_EQ(list[0].notification.repeatSeconds, 100);
    // These fields are read back from the stored text, so they check that it carries more than the
    // id and the time.
    EXPECT_EQ(list[0].notification.accent, (Rgba{255, 68, 68, 255}));
    EXPECT_EQ(list[0].notification.mode, ExecuteMode::inexact);
    EXPECT_EQ(list[1].dueUtcSeconds, start + 5000);
}

TEST_F(DesktopNotificationsTest, DamagedStoreEntriesAreDroppedWithALine) {
    const std::string good =
        R"({"id":3,"due":10,"repeat":0,"title":"t","text":"x","icon":"","accent":1,"sound":true,)"
        R"("vibrate":true,"lights":true,"mode":"exact"})";
    // kept is how many entries survive. In "wrong kinds" the good entry stays while a text id and
    // a fractional due time drop their own entries; an id too large for an int or an unknown mode
    // also costs the whole entry.
    const struct {
        const char* name;
        std::string text;
        std::size_t kept;
    } cases[] = {
        {"not json", "{{{", 0},
        {"not a list", R"({"id":1})", 0},
        {"wrong kinds", "[" + good + R"(,{"id":"1","due":10},{"id":4,"due":1.5})" + "]", 1},
        {"id out of range", R"([{"id":99999999999,"due":1}])", 0},
        {"unknown mode", "[" + std::string(good).replace(good.find("exact"), 5, "never") + "]", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gLines.clear();
        store.entries[std::string(DesktopNotifications::kStoreKey)] = c.text;
        std::string problem;
        // The decoder is tried on its own first, then through Open, and both must keep the same
        // number.
        EXPECT_EQ(DecodeScheduled(c.text, &problem).size(), c.kept);
        EXPECT_FALSE(problem.empty());
        // The good entry is due at second 10, so the clock goes back to second 0; at the fixture's
        // 2026 time it would be shown on opening and leave the list.
        clock.Set(*device::DateTime::Parse("1970-01-01T00:00:00"));
        auto reminders = Open();
        EXPECT_EQ(reminders->List().size(), c.kept);
        // One line for each load, not for each bad entry: "wrong kinds" has two of them.
        ASSERT_EQ(gLines.size(), 1u);
        EXPECT_NE(gLines[0].find("notifications: "), std::string::npos);
    }
}

// Through a real bus: the reminder reaches a notification daemon as a Notify call.
TEST(DbusNotificationService, DueReminderReachesTheDesktopsNotificationService) {
    // Comes first, so that the bus address is already in the environment when the fake daemon and
    // the service are created.
    bustest::SessionBus bus;
    if (!bus.ok()) GTEST_SKIP() << "no session bus for the test: " << bus.error();
    bustest::FakeNotificationDaemon daemon;
    ASSERT_TRUE(daemon.ok());

    device::SimulatedClock clock{*device::DateTime::Parse("2026-03-05T14:30:00")};
    MemoryStore store;
    auto service = std::make_unique<DbusNotificationService>("Kestrovan Dash", "kestrovan-dash");
    // Ownership moves into reminders below, but the test still needs delivered(); the pointer is
    // good as long as reminders lives.
    DbusNotificationService* raw = service.get();
    DesktopNotifications reminders(store, std::move(service), &clock);
    reminders.Send(Reminder(1, 30));
    Notification quiet = Reminder(2, 40);
    quiet.sound = false;
    reminders.Send(quiet);

    // Past both due times, 30 and 40 s.
    clock.Advance(45);
    // Delivery happens on a real thread, so the limit uses real time; the simulated clock stands
    // still during the wait. The loop ends as soon as both are delivered, and a timeout shows up
    // as a wrong call count below.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (raw->delivered() < 2 && std::chrono::steady_clock::now() < deadline) {
        reminders.Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const auto calls = daemon.calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].appName, "Kestrovan Dash");
    EXPECT_EQ(calls[0].appIcon, "kestrovan-dash");
    EXPECT_EQ(calls[0].summary, "Kestrovan Dash");
    // The body may carry markup under the notification standard, so its special characters arrive
    // escaped.
    EXPECT_EQ(calls[0].body, "Come back &amp; run &lt;now&gt;");
    EXPECT_FALSE(calls[0].suppressSound);
    // Reminder 2, due later and so sent second, had its sound turned off, which travels as the
    // suppress-sound hint.
    EXPECT_TRUE(calls[1].suppressSound);
}

TEST(DbusNotificationService, NoNotificationServiceIsOneLineNotAStall) {
    bustest::SessionBus bus;  // a bus, but nobody owns the notification name
    if (!bus.ok()) GTEST_SKIP() << "no session bus for the test: " << bus.error();
    gLines.clear();
    engine::SetLogSink(CaptureLine);
    {
        DbusNotificationService service("Kestrovan Dash", "");
        service.Show(Reminder(1, 0));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Waits for the first log line, since a failed delivery is reported only there;
        // delivered() stays 0.
        while (gLines.empty() && std::chrono::steady_clock::now() < deadline) {
            service.Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_EQ(service.delivered(), 0);
    }
    // This test has no fixture to reset the sink, so it does so itself, after the service's scope
    // has ended.
    engine::SetLogSink(nullptr);
    // Counted after the service is gone, so a second line written during its shutdown would fail
    // the test too.
    ASSERT_EQ(gLines.size(), 1u);
    EXPECT_NE(gLines[0].find("reminder 1 could not be shown"), std::string::npos) << gLines[0];
}
