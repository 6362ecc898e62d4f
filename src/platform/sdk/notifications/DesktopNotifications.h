// The desktop's local notifications. A phone keeps scheduled reminders in the system, which
// shows them even when the game is closed; the desktop has no such service, so this back end
// keeps them in a key-value store the game hands it (its settings store) and shows each one
// through a notification service when it falls due: at once while the game runs, or at the
// next start when it fell due while the game was closed.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdk/notifications/LocalNotifications.h"

namespace device {
class Clock;
}

namespace notifications {

// Where the scheduled reminders are kept between runs.
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;
    virtual std::string GetString(std::string_view key) const = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void Save() = 0;
};

// What puts a due reminder on the screen. Show never waits.
class NotificationService {
public:
    virtual ~NotificationService() = default;
    virtual void Show(const Notification& n) = 0;
    // Once a frame: reports what became of earlier Show calls.
    virtual void Update() {}
};

class DesktopNotifications final : public LocalNotifications {
public:
    // The store entry that holds the scheduled reminders.
    static constexpr std::string_view kStoreKey = "LocalNotifications";

    // Reads the reminders kept in `store` and shows, through `service`, those that fell due
    // while the game was closed (a repeating one once, however many times it came due), then
    // keeps the rest. The clock is the device's current one unless one is given.
    DesktopNotifications(KeyValueStore& store, std::unique_ptr<NotificationService> service,
                         device::Clock* clock = nullptr);

    void Send(const Notification& n) override;
    void Cancel(int id) override;
    std::vector<Scheduled> List() const override { return scheduled_; }
    void Update() override;

private:
    std::int64_t Now() const;
    void ShowDue();
    void Load();
    void Keep();

    KeyValueStore& store_;
    std::unique_ptr<NotificationService> service_;
    device::Clock* clock_;
    std::vector<Scheduled> scheduled_;  // soonest first
};

// The text a set of reminders is kept as, and back; unreadable text or entries are dropped with
// a line in `problem`.
std::string EncodeScheduled(const std::vector<Scheduled>& list);
std::vector<Scheduled> DecodeScheduled(std::string_view text, std::string* problem = nullptr);

}  // namespace notifications
