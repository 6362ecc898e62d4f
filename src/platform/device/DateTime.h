// A local calendar date and time of day, as the device's clock shows it, with the arithmetic
// the game needs: whole seconds on a fixed civil timeline (no time zone, no leap seconds),
// differences, and the "YYYY-MM-DDTHH:MM:SS" text that --now takes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace device {

struct DateTime {
    int year = 1970;
    int month = 1;      // 1..12
    int day = 1;        // 1..31
    int hour = 0;       // 0..23
    int minute = 0;     // 0..59
    int second = 0;     // 0..59
    int dayOfWeek = 4;  // Sunday 0 .. Saturday 6; 1 January 1970 was a Thursday

    // Seconds since 1970-01-01T00:00:00 on the same clock (negative before it). Fields out of
    // range roll over as a calendar would (month 13 is January of the next year).
    std::int64_t ToSeconds() const;
    static DateTime FromSeconds(std::int64_t seconds);

    // later - earlier, in seconds; negative when `later` is in fact earlier.
    static std::int64_t SecondsBetween(const DateTime& earlier, const DateTime& later);

    // "2026-03-05T14:30:00". On bad text gives nothing and, when asked, a sentence saying
    // what is wrong with it.
    static std::optional<DateTime> Parse(std::string_view text, std::string* error = nullptr);
    std::string ToString() const;

    bool IsValid() const;
    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);

    friend bool operator==(const DateTime&, const DateTime&) = default;
};

}  // namespace device
