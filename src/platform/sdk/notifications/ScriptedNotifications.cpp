/*
 * Records each Send and Cancel in order and, separately, the reminders still standing, so a test
 * can check both the history and the outcome.
 */
#include "platform/sdk/notifications/ScriptedNotifications.h"

#include <algorithm>

namespace notifications {

void ScriptedNotifications::Send(const Notification& n) {
    calls_.push_back({Call::send, n});
    // A replaced reminder moves to the end, which settles its place among equal delays in List.
    std::erase_if(kept_, [&](const Notification& k) { return k.id == n.id; });
    kept_.push_back(n);
}

void ScriptedNotifications::Cancel(int id) {
    Notification n;
    n.id = id;
    calls_.push_back({Call::cancel, n});
    std::erase_if(kept_, [&](const Notification& k) { return k.id == id; });
}

std::vector<Scheduled> ScriptedNotifications::List() const {
    // Due times are not kept: a test reads the delays as they were asked for.
    std::vector<Scheduled> out;
    for (const Notification& n : kept_)
        out.push_back({n, n.delaySeconds});
    // Delays are not clamped here: one sent with -5 lists before one sent with 0.
    std::stable_sort(out.begin(), out.end(), [](const Scheduled& a, const Scheduled& b) {
        return a.dueUtcSeconds < b.dueUtcSeconds;
    });
    return out;
}

}  // namespace notifications
