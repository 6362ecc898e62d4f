// Local time through localtime_r, which follows TZ and daylight saving as the desktop does.
#include "platform/device/SystemClock.h"

#include <ctime>

namespace device {

SystemClock& SystemClock::Instance() {
    static SystemClock clock;
    return clock;
}

DateTime SystemClock::LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    DateTime result;
    result.year = local.tm_year + 1900;
    result.month = local.tm_mon + 1;
    result.day = local.tm_mday;
    result.hour = local.tm_hour;
    result.minute = local.tm_min;
    // A leap second shows as :60 on some systems; the game's calendar has no such second.
    result.second = local.tm_sec > 59 ? 59 : local.tm_sec;
    result.dayOfWeek = local.tm_wday;
    return result;
}

std::int64_t SystemClock::UtcSeconds() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

}  // namespace device
