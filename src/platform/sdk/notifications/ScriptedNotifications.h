// A back end for tests: it keeps what is sent by id as the system would, counts every call and
// shows nothing; a test reads what the game asked for.
#pragma once

#include <vector>

#include "platform/sdk/notifications/LocalNotifications.h"

namespace notifications {

class ScriptedNotifications final : public LocalNotifications {
public:
    void Send(const Notification& n) override;
    void Cancel(int id) override;
    std::vector<Scheduled> List() const override;

    // Every call in order; a Cancel is recorded as its id.
    struct Call {
        enum Kind { send, cancel } kind;
        Notification notification;  // send: as asked; cancel: only the id
    };
    const std::vector<Call>& calls() const { return calls_; }

private:
    std::vector<Call> calls_;
    std::vector<Notification> kept_;
};

}  // namespace notifications
