/*
 * Schedules one local notification each time the behaviour starts. Start cancels the pending one,
 * gets a day count from CountToDate and a time-of-day offset from SecondOnDate, and adds them into
 * a single delay in seconds. SecondOnDate reads the table's text through ParseTimeOfDay, whose
 * small helpers share one cursor that moves along the text.
 */
#include "services/CallNotifications.h"

#include <cctype>

#include "core/Modules.h"
#include "localization/AllLanguages.h"
#include "persistence/DeviceInfo.h"
#include "platform/engine/LayerLog.h"
#include "platform/sdk/notifications/LocalNotifications.h"

namespace {

// Reads up to maxDigits digits and leaves the cursor after them; false means there was no digit
// and the cursor has not moved. The digit limit also keeps the sum from overflowing.
bool ReadNumber(std::string_view text, std::size_t& at, int maxDigits, int& out) {
    const std::size_t start = at;
    out = 0;
    while (at < text.size() && at - start < std::size_t(maxDigits) &&
           std::isdigit(static_cast<unsigned char>(text[at])))
        out = out * 10 + (text[at++] - '0');
    return at > start;
}

void SkipSpaces(std::string_view text, std::size_t& at) {
    while (at < text.size() && text[at] == ' ')
        ++at;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

std::optional<int> CallNotifications::ParseTimeOfDay(std::string_view text) {
    std::size_t at = 0;
    int hours = 0, minutes = 0, seconds = 0;
    SkipSpaces(text, at);
    // The end test must come before the index: "19" alone stops here instead of reading past the
    // text.
    if (!ReadNumber(text, at, 2, hours) || at >= text.size() || text[at++] != ':') return std::nullopt;
    if (!ReadNumber(text, at, 2, minutes)) return std::nullopt;
    if (at < text.size() && text[at] == ':') {
        ++at;
        if (!ReadNumber(text, at, 2, seconds)) return std::nullopt;
    }
    SkipSpaces(text, at);
    const std::string_view suffix = text.substr(at);
    if (!suffix.empty()) {
        const bool pm = EqualsNoCase(suffix, "pm");
        if (!(pm || EqualsNoCase(suffix, "am")) || hours < 1 || hours > 12) return std::nullopt;
        // Hour 12 is the start of its half: 12 am gives 0 and 12 pm gives 12. "7:30 PM" gives 7 +
        // 12 = 19, so 70200 seconds.
        hours = hours % 12 + (pm ? 12 : 0);
    }
    if (hours > 23 || minutes > 59 || seconds > 59) return std::nullopt;
    return hours * 3600 + minutes * 60 + seconds;
}

int CallNotifications::CountToDate(int m) const {
    if (m >= 8) m -= 7;
    const int size = int(dayOfWeek.size());
    int k = 0;
    // Counts closed entries from m - 1 downwards. For m = 10, reduced to 3, with entries 2 and 1
    // closed and 0 open, the answer is 2.
    for (int i = m - 1; i >= 0 && i < size && !dayOfWeek[std::size_t(i)].alowRemind; ++i)
        ++k;
    if (k > 0) return k;
    if (m - 1 <= 0) return 0;
    // Only entries the table has are searched: a short table or a large minDate would reach
    // past its end.
    for (int i = 0; i <= m - 2 && i < size; ++i)
        if (dayOfWeek[std::size_t(i)].alowRemind) return i;
    return m - 1;
}

int CallNotifications::SecondOnDate(int i) const {
    const device::DateTime now = persistence::Device().LocalNow();
    const int nowSeconds = now.hour * 3600 + now.minute * 60 + now.second;
    // Must precede the remainder below, which would divide by zero on an empty table.
    if (dayOfWeek.empty()) return 0;
    // A count of four days or more points past the seven-day table; it wraps round the week.
    const int size = int(dayOfWeek.size());
    // The second remainder keeps a negative index in range: of seven entries, -1 gives entry 6.
    const DayOfWeek& day = dayOfWeek[std::size_t(((i % size) + size) % size)];
    const std::optional<int> at = ParseTimeOfDay(day.time);
    if (!at) {
        // An unreadable table time reminds at this time of day rather than not at all.
        engine::Logf("Reminder: cannot read the time \"%s\" of %s", day.time.c_str(), day.dayName.c_str());
        return 0;
    }
    return *at - nowSeconds;
}

void CallNotifications::Start() {
    notifications::LocalNotifications& plugin = notifications::Backend();
    plugin.Cancel(reminderId);
    const int w = persistence::Device().LocalNow().dayOfWeek;
    const int c = CountToDate(minDate + w);
    const int n = c + minDate;
    const int s = SecondOnDate(n - 1);
    // The offset may be negative. Four days with a table time of 19:00 give 345600 + 25200 =
    // 370800 at noon, and 345600 - 3600 = 342000 at 20:00.
    timeDelay = n * 86400 + s;
    engine::Logf("=====\nRimind after: %d days count down: %d secs\n======", n, timeDelay);

    notifications::Notification reminder;
    reminder.id = reminderId;
    reminder.delaySeconds = timeDelay;
    reminder.repeatSeconds = loopRemind ? timeDelay : 0;
    reminder.title = AllLanguages::notifiTitle[Modules::indexLanguage];
    reminder.text = AllLanguages::notifiContent[Modules::indexLanguage];
    reminder.accent = {255, 68, 68, 255};
    reminder.sound = reminder.vibrate = reminder.lights = true;
    reminder.largeIcon = "app_icon";
    reminder.mode = loopRemind ? notifications::ExecuteMode::exact : notifications::ExecuteMode::inexact;
    plugin.Send(reminder);
}
