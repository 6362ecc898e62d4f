/*
 * Answers language and time queries from the platform layer at each call, caching nothing.
 */
#include "persistence/LocalDeviceInfo.h"

#include "platform/device/Clock.h"
#include "platform/device/SystemLanguage.h"

namespace persistence {

std::string LocalDeviceInfo::SystemLanguageName() const {
    return languageName.empty() ? device::SystemLanguageName() : languageName;
}

device::DateTime LocalDeviceInfo::LocalNow() const {
    return device::CurrentClock().LocalNow();
}

device::DateTime LocalDeviceInfo::UtcNow() const {
    // The calendar fields come straight from UTC seconds, with no zone offset applied.
    return device::DateTime::FromSeconds(device::CurrentClock().UtcSeconds());
}

}  // namespace persistence
