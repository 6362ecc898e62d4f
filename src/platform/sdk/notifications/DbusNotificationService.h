// Shows reminders through the desktop's notification service: the Notify call of
// org.freedesktop.Notifications on the session bus, made with sd-bus on a worker thread of its
// own so that the frame never waits on the bus. A desktop with no session bus or no service
// answers with one line in the log; the reminders are still kept and scheduled.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdk/notifications/DesktopNotifications.h"

namespace notifications {

class DbusNotificationService final : public NotificationService {
public:
    // `appName` and `appIcon` (an icon name of the desktop's theme or a file path) are what the
    // desktop shows the notification under.
    DbusNotificationService(std::string appName, std::string appIcon);
    // Waits for a call already on the bus (each call gives up after a few seconds).
    ~DbusNotificationService() override;

    void Show(const Notification& n) override;
    void Update() override;

    // Calls the service answered, for the log and for tests.
    int delivered() const;

private:
    void Run();

    std::string appName_;
    std::string appIcon_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Notification> queue_;
    std::vector<std::string> reports_;  // lines for the main thread to log
    int delivered_ = 0;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace notifications
