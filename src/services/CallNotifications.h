// The reminder to come back. At every start the pending reminder is replaced by a new one, due
// a few days on at a time of day taken from the weekly table, so a player who keeps playing
// never sees it and one who stays away is reminded after the computed delay.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Behaviour.h"

// One weekday of the reminder table.
struct DayOfWeek {
    std::string dayName;
    bool alowRemind = true;         // a reminder may fall on this day
    std::string time = "19:00:00";  // the time of day of the reminder
};

class CallNotifications : public engine::BehaviourT<CallNotifications> {
public:
    static constexpr int reminderId = 1;

    // The weekly table, Sunday first (a scene setting).
    std::vector<DayOfWeek> dayOfWeek = {{"Sunday"},   {"Monday"}, {"Tuesday"}, {"Wednesday"},
                                        {"Thursday"}, {"Friday"}, {"Saturday"}};
    int minDate = 4;         // the least number of days before the reminder
    int timeDelay = 10;      // the computed delay, seconds
    bool loopRemind = true;  // repeat the reminder

    void Start() override;

    // How many days past the least the reminder moves on, for m = weekday + minDate.
    int CountToDate(int m) const;
    // Seconds from now to the table time of entry `i` today (negative when it has passed).
    int SecondOnDate(int i) const;

    // "19:30", "19:30:15", "7:30 PM", "07:30:00 am": seconds into the day, or nothing.
    static std::optional<int> ParseTimeOfDay(std::string_view text);
};
