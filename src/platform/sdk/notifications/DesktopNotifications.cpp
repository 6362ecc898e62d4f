/*
 * Holds scheduled reminders in memory sorted by due time, mirrors them as a JSON array under one
 * store key, and hands each to the notification service once the clock reaches its due second.
 * Construction loads the kept list and shows what is overdue; after that Send and Cancel change
 * the list, and Update compares its front with the clock. Whatever Send, Cancel and ShowDue change
 * is written back through Keep, so the store follows the list. Decoding is strict: an entry with a
 * missing or mistyped field is dropped whole and the others survive.
 */
#include "platform/sdk/notifications/DesktopNotifications.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/device/Clock.h"
#include "platform/engine/LayerLog.h"

namespace notifications {
namespace {

using nlohmann::json;

// These names are the stored form of the mode, and ModeFromName matches against this same
// function, so changing one makes entries kept under the old name unreadable.
const char* ModeName(ExecuteMode mode) {
    switch (mode) {
        case ExecuteMode::exact:
            return "exact";
        case ExecuteMode::inexact:
            return "inexact";
        case ExecuteMode::exactAndAllowWhileIdle:
            return "exactAndAllowWhileIdle";
    }
    // Reached only by a value outside the enum, which is then kept as exact.
    return "exact";
}

// Leaves `mode` untouched when the name is unknown. A mode added to the enum must join this list
// too, or its entries are dropped on loading.
bool ModeFromName(const std::string& name, ExecuteMode& mode) {
    for (ExecuteMode m : {ExecuteMode::exact, ExecuteMode::inexact, ExecuteMode::exactAndAllowWhileIdle}) {
        if (name == ModeName(m)) {
            mode = m;
            return true;
        }
    }
    return false;
}

// Typed reads that refuse a value of the wrong kind instead of throwing or converting it.
bool Read(const json& entry, const char* key, std::int64_t& out) {
    // A number written with a fraction, even 5.0, parses as floating point and is refused.
    auto it = entry.find(key);
    if (it == entry.end() || !it->is_number_integer()) return false;
    out = it->get<std::int64_t>();
    return true;
}
bool Read(const json& entry, const char* key, std::string& out) {
    auto it = entry.find(key);
    if (it == entry.end() || !it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}
bool Read(const json& entry, const char* key, bool& out) {
    auto it = entry.find(key);
    if (it == entry.end() || !it->is_boolean()) return false;
    out = it->get<bool>();
    return true;
}

// Stops at the first bad field, so `s` may be half filled when this returns false and must then be
// thrown away.
bool ReadEntry(const json& entry, Scheduled& s) {
    if (!entry.is_object()) return false;
    Notification& n = s.notification;
    std::int64_t id = 0, accent = 0;
    std::string mode;
    // The range is tested in 64 bits before the narrowing below: 4294967297 is refused rather than
    // becoming id 1.
    if (!Read(entry, "id", id) || id < INT32_MIN || id > INT32_MAX) return false;
    if (!Read(entry, "due", s.dueUtcSeconds) || !Read(entry, "repeat", n.repeatSeconds) ||
        n.repeatSeconds < 0)
        return false;
    if (!Read(entry, "title", n.title) || !Read(entry, "text", n.text) || !Read(entry, "icon", n.largeIcon))
        return false;
    if (!Read(entry, "accent", accent) || accent < 0 || accent > 0xffffffffLL) return false;
    if (!Read(entry, "sound", n.sound) || !Read(entry, "vibrate", n.vibrate) ||
        !Read(entry, "lights", n.lights))
        return false;
    if (!Read(entry, "mode", mode) || !ModeFromName(mode, n.mode)) return false;
    n.id = int(id);
    // Red sits in the top byte and alpha in the lowest: 0xff8000ff gives r 255, g 128, b 0, a 255.
    n.accent = {std::uint8_t(accent >> 24), std::uint8_t(accent >> 16), std::uint8_t(accent >> 8),
                std::uint8_t(accent)};
    n.delaySeconds = 0;
    return true;
}

// Stable, so reminders due in the same second keep their order.
void SortByDue(std::vector<Scheduled>& list) {
    std::stable_sort(list.begin(), list.end(), [](const Scheduled& a, const Scheduled& b) {
        return a.dueUtcSeconds < b.dueUtcSeconds;
    });
}

}  // namespace

std::string EncodeScheduled(const std::vector<Scheduled>& list) {
    json out = json::array();
    for (const Scheduled& s : list) {
        const Notification& n = s.notification;
        // Red is widened before the shift: as a plain int, 255 << 24 would reach the sign bit, and
        // ReadEntry refuses a negative accent.
        const std::int64_t accent =
            (std::int64_t(n.accent.r) << 24) | (n.accent.g << 16) | (n.accent.b << 8) | n.accent.a;
        out.push_back({{"id", n.id},
                       {"due", s.dueUtcSeconds},
                       {"repeat", n.repeatSeconds},
                       {"title", n.title},
                       {"text", n.text},
                       {"icon", n.largeIcon},
                       {"accent", accent},
                       {"sound", n.sound},
                       {"vibrate", n.vibrate},
                       {"lights", n.lights},
                       {"mode", ModeName(n.mode)}});
    }
    // Replace rather than throw on text that is not UTF-8: a reminder is never worth a crash.
    return out.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::vector<Scheduled> DecodeScheduled(std::string_view text, std::string* problem) {
    std::vector<Scheduled> list;
    // Nothing kept is the normal first start, not a problem to report.
    if (text.empty()) return list;
    // The last argument turns exceptions off; malformed text comes back as a discarded value.
    const json parsed = json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_array()) {
        if (problem) *problem = "the kept reminders are not a list; they are dropped";
        return list;
    }
    int dropped = 0;
    for (const json& entry : parsed) {
        Scheduled s;
        if (ReadEntry(entry, s))
            list.push_back(std::move(s));
        else
            ++dropped;
    }
    if (dropped && problem)
        *problem = std::to_string(dropped) + " kept reminder(s) could not be read; dropped";
    // The stored order is not relied on, because Update looks only at the front.
    SortByDue(list);
    return list;
}

DesktopNotifications::DesktopNotifications(KeyValueStore& store, std::unique_ptr<NotificationService> service,
                                           device::Clock* clock)
    : store_(store), service_(std::move(service)), clock_(clock) {
    Load();
    ShowDue();
}

std::int64_t DesktopNotifications::Now() const {
    return (clock_ ? *clock_ : device::CurrentClock()).UtcSeconds();
}

void DesktopNotifications::Load() {
    std::string problem;
    scheduled_ = DecodeScheduled(store_.GetString(kStoreKey), &problem);
    if (!problem.empty()) {
        LogLine("%s", problem.c_str());
        // Writes back only what could be read, so the next start does not meet the same bad
        // entries.
        Keep();
    }
}

void DesktopNotifications::Keep() {
    if (scheduled_.empty())
        store_.DeleteKey(kStoreKey);
    else
        store_.SetString(kStoreKey, EncodeScheduled(scheduled_));
    store_.Save();
}

void DesktopNotifications::Send(const Notification& n) {
    std::erase_if(scheduled_, [&](const Scheduled& s) { return s.notification.id == n.id; });
    // A reminder sent at 1000 with a delay of 60 is kept as due at 1060 with its delay set to 0. A
    // delay of 0 or less is due now, but is shown by the next Update, not here.
    Scheduled s{n, Now() + std::max<std::int64_t>(0, n.delaySeconds)};
    s.notification.delaySeconds = 0;
    s.notification.repeatSeconds = std::max<std::int64_t>(0, n.repeatSeconds);
    scheduled_.push_back(std::move(s));
    SortByDue(scheduled_);
    Keep();
}

void DesktopNotifications::Cancel(int id) {
    const auto removed =
        std::erase_if(scheduled_, [&](const Scheduled& s) { return s.notification.id == id; });
    // An unknown id leaves the store unwritten.
    if (removed) Keep();
}

void DesktopNotifications::ShowDue() {
    const std::int64_t now = Now();
    bool changed = false;
    for (auto it = scheduled_.begin(); it != scheduled_.end();) {
        if (it->dueUtcSeconds > now) {
            ++it;
            continue;
        }
        // Without a service the reminder still counts as shown: it is removed, or moved on if it
        // repeats.
        if (service_) service_->Show(it->notification);
        changed = true;
        const std::int64_t repeat = it->notification.repeatSeconds;
        if (repeat > 0) {
            // Missed repeats (the game was closed) are not shown one by one: the next due moment
            // is the first one still ahead.
            const std::int64_t missed = (now - it->dueUtcSeconds) / repeat + 1;
            // Due at 100, repeating every 60, with now at 250: missed is 150 / 60 + 1 = 3, so the
            // next due time is 280. The + 1 keeps the result past `now` even when the reminder is
            // due exactly now.
            it->dueUtcSeconds += missed * repeat;
            ++it;
        } else {
            it = scheduled_.erase(it);
        }
    }
    if (changed) {
        // Repeats that moved ahead may now belong behind others.
        SortByDue(scheduled_);
        Keep();
    }
}

void DesktopNotifications::Update() {
    // The list is sorted, so the front alone tells whether anything is due. The service is updated
    // even when nothing is, since it may have earlier calls to report.
    if (!scheduled_.empty() && scheduled_.front().dueUtcSeconds <= Now()) ShowDue();
    if (service_) service_->Update();
}

}  // namespace notifications
