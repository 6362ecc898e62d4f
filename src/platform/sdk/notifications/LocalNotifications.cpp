/*
 * Keeps the one process-wide back end and falls back to one that does nothing, so callers need no
 * null check.
 */
#include "platform/sdk/notifications/LocalNotifications.h"

namespace notifications {
namespace {

class NoNotifications final : public LocalNotifications {
public:
    void Send(const Notification&) override {}
    void Cancel(int) override {}
    std::vector<Scheduled> List() const override { return {}; }
};

std::unique_ptr<LocalNotifications>& Installed() {
    static std::unique_ptr<LocalNotifications> backend;
    return backend;
}

}  // namespace

// Destroys the previous back end, so a reference taken from Backend must not be held across this
// call.
void SetBackend(std::unique_ptr<LocalNotifications> backend) {
    Installed() = std::move(backend);
}

LocalNotifications& Backend() {
    static NoNotifications none;
    if (Installed()) return *Installed();
    return none;
}

void Update() {
    Backend().Update();
}

}  // namespace notifications
