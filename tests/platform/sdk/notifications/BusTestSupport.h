// A session bus of the test's own (a dbus-daemon started for the test and stopped after it) and
// a stand-in notification daemon on it, written with sd-bus, that owns
// org.freedesktop.Notifications and records every Notify call it answers.
#pragma once

#include <systemd/sd-bus.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace bustest {

// Starts `dbus-daemon --session` and points DBUS_SESSION_BUS_ADDRESS at it. `error` says why
// not (no dbus-daemon on the machine, for one).
class SessionBus {
public:
    SessionBus();
    ~SessionBus();
    bool ok() const { return pid_ > 0 && !address_.empty(); }
    const std::string& error() const { return error_; }

private:
    int pid_ = -1;
    std::string address_;
    std::string error_;
    std::string oldAddress_;
    bool hadOldAddress_ = false;
};

struct NotifyCall {
    std::string appName, appIcon, summary, body;
    bool suppressSound = false;
};

class FakeNotificationDaemon {
public:
    FakeNotificationDaemon();  // connects and owns the name before it returns
    ~FakeNotificationDaemon();
    bool ok() const { return ready_; }
    std::vector<NotifyCall> calls() const;

private:
    static int OnNotify(sd_bus_message* m, void* self, sd_bus_error* error);
    void Serve();

    sd_bus* bus_ = nullptr;
    sd_bus_slot* slot_ = nullptr;
    bool ready_ = false;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<NotifyCall> calls_;
    std::thread thread_;
};

}  // namespace bustest
