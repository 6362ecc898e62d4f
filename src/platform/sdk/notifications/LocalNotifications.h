// The local-notification layer: reminders the game schedules for later, by id, to be shown by
// the system whether or not the game is still running then. One process-wide back end serves
// every caller; with none installed nothing is kept and nothing is ever shown.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace notifications {

struct Rgba {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

// How strictly the system keeps to the time: inexact lets it batch the reminder with others.
enum class ExecuteMode { exact, inexact, exactAndAllowWhileIdle };

// One reminder as the game asks for it.
struct Notification {
    int id = 0;
    std::int64_t delaySeconds = 0;   // from now; a negative delay is due at once
    std::int64_t repeatSeconds = 0;  // 0: shown once
    std::string title;
    std::string text;
    Rgba accent;
    bool sound = true;
    bool vibrate = true;
    bool lights = true;
    std::string largeIcon;
    ExecuteMode mode = ExecuteMode::exact;
};

// A reminder the back end holds, with the moment it is next due.
struct Scheduled {
    Notification notification;
    std::int64_t dueUtcSeconds = 0;
};

class LocalNotifications {
public:
    virtual ~LocalNotifications() = default;
    // Schedules `n` to be shown `n.delaySeconds` from now; it replaces a reminder of the same id.
    virtual void Send(const Notification& n) = 0;
    // Forgets the reminder of that id; an unknown id is no error.
    virtual void Cancel(int id) = 0;
    // What is scheduled, soonest first.
    virtual std::vector<Scheduled> List() const = 0;
    // Once a frame on the main thread: shows what has fallen due. Never waits.
    virtual void Update() {}
};

// Installs the back end every caller uses from now on (nullptr: none).
void SetBackend(std::unique_ptr<LocalNotifications> backend);
// The installed back end; without one, a back end that keeps nothing.
LocalNotifications& Backend();
void Update();

}  // namespace notifications
