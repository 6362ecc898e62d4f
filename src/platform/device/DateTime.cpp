// Calendar arithmetic on the proleptic Gregorian calendar: day counts from civil dates and
// back (the era-based method, exact for every year an int can hold), and the strict parser.
#include "platform/device/DateTime.h"

#include <cstdio>

#include "platform/engine/TextScan.h"

namespace device {
namespace {

constexpr std::int64_t secondsPerDay = 86400;

// Division rounded down, where C++ rounds toward zero. Moments before 1970 need it: second -1 lies
// in day -1, but plain -1 / 86400 gives 0. The correction applies only when there is a remainder
// and the signs differ.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Days from 1970-01-01 to year-month-day; month is 1..12.
std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
    // Years are counted from 1 March, which puts the leap day last; January and February therefore
    // belong to the year before.
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = FloorDiv(year, 400);
    const std::int64_t yearOfEra = year - era * 400;
    // March counts as month 0 and February as 11. The fraction gives the days before a month:
    // April (1) gives 155 / 5 = 31, May (2) gives 308 / 5 = 61.
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era of 400 years has 146097 days; 719468 is the distance from 0000-03-01 to 1970-01-01.
    return era * 146097 + dayOfEra - 719468;
}

// The inverse of DaysFromCivil, with the same shift to years that begin in March.
void CivilFromDays(std::int64_t days, int& year, int& month, int& day) {
    days += 719468;
    const std::int64_t era = FloorDiv(days, 146097);
    const std::int64_t dayOfEra = days - era * 146097;
    // Takes out the leap days before dividing, so that the last day of a leap year doesn't spill
    // into the next. Day 146096, the last of an era, gives (146096 - 100 + 4 - 1) / 365 = 399.
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Undoes the month fraction: day 31 of the shifted year gives 157 / 153 = 1, April, and then
    // day 31 - 31 + 1 = 1.
    const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}

// Digits only: an unsigned read takes no sign, so "-1" in a two-digit field is refused.
bool ReadDigits(std::string_view text, std::size_t at, std::size_t count, int& value) {
    const std::optional<unsigned> digits = engine::scan::Whole<unsigned>(text.substr(at, count));
    if (!digits) return false;
    value = static_cast<int>(*digits);
    return true;
}

std::optional<DateTime> Reject(std::string* error, std::string_view text, const std::string& why) {
    if (error != nullptr) *error = "bad date and time \"" + std::string(text) + "\": " + why;
    return std::nullopt;
}

}  // namespace

bool DateTime::IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DateTime::DaysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Returning 0 keeps the table index in bounds, and makes every day of such a month invalid.
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// Leaves the year's range and dayOfWeek unchecked.
bool DateTime::IsValid() const {
    return month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month) && hour >= 0 &&
           hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

std::int64_t DateTime::ToSeconds() const {
    // Month rollover works on a zero-based index: month 13 becomes January a year later, and month
    // 0 becomes December a year earlier. The day is added as an offset from the 1st, so 31
    // February 2026 lands on 3 March.
    const std::int64_t monthIndex = static_cast<std::int64_t>(month) - 1;
    const std::int64_t fullYear = year + FloorDiv(monthIndex, 12);
    const int monthOfYear = static_cast<int>(monthIndex - FloorDiv(monthIndex, 12) * 12) + 1;
    const std::int64_t days = DaysFromCivil(fullYear, monthOfYear, 1) + (day - 1);
    return days * secondsPerDay + static_cast<std::int64_t>(hour) * 3600 +
           static_cast<std::int64_t>(minute) * 60 + second;
}

DateTime DateTime::FromSeconds(std::int64_t seconds) {
    // Rounding down keeps inDay within 0..86399 for negative input too: -1 gives day -1 and 86399,
    // which is 1969-12-31T23:59:59.
    const std::int64_t days = FloorDiv(seconds, secondsPerDay);
    const std::int64_t inDay = seconds - days * secondsPerDay;
    DateTime result;
    CivilFromDays(days, result.year, result.month, result.day);
    result.hour = static_cast<int>(inDay / 3600);
    result.minute = static_cast<int>(inDay / 60 % 60);
    result.second = static_cast<int>(inDay % 60);
    // Day 0 was a Thursday, hence the 4; the floored remainder stays within 0..6, so day -1 gives
    // 3, Wednesday.
    result.dayOfWeek = static_cast<int>((days + 4) - FloorDiv(days + 4, 7) * 7);
    return result;
}

std::int64_t DateTime::SecondsBetween(const DateTime& earlier, const DateTime& later) {
    return later.ToSeconds() - earlier.ToSeconds();
}

std::optional<DateTime> DateTime::Parse(std::string_view text, std::string* error) {
    static constexpr std::string_view form = "expected YYYY-MM-DDTHH:MM:SS, for example 2026-03-05T14:30:00";
    // The length is tested first, which keeps the fixed indexes here and the field offsets below
    // in bounds.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':') {
        return Reject(error, text, std::string(form));
    }
    DateTime result;
    if (!ReadDigits(text, 0, 4, result.year) || !ReadDigits(text, 5, 2, result.month) ||
        !ReadDigits(text, 8, 2, result.day) || !ReadDigits(text, 11, 2, result.hour) ||
        !ReadDigits(text, 14, 2, result.minute) || !ReadDigits(text, 17, 2, result.second)) {
        return Reject(error, text, std::string(form));
    }
    if (result.year < 1) return Reject(error, text, "the year must be 0001 or later");
    // Tested before the day, so a bad month is reported as such and not as a day that month lacks.
    if (result.month < 1 || result.month > 12) return Reject(error, text, "the month must be 01 to 12");
    if (result.day < 1 || result.day > DaysInMonth(result.year, result.month)) {
        return Reject(error, text, "that month has no day " + std::to_string(result.day));
    }
    if (result.hour > 23) return Reject(error, text, "the hour must be 00 to 23");
    if (result.minute > 59) return Reject(error, text, "the minute must be 00 to 59");
    if (result.second > 59) return Reject(error, text, "the second must be 00 to 59");
    // The round trip fills in dayOfWeek, which the text doesn't carry and operator== compares.
    return FromSeconds(result.ToSeconds());
}

std::string DateTime::ToString() const {
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute, second);
    return text;
}

}  // namespace device
