// What the saved record needs from the device: its unique identifier (the cipher key), its
// system language (the first choice of display language), the local date and time (the day
// change) and the date and time in UTC (the reward clocks, which must not jump when the player
// crosses a time zone or the clocks change for summer).
#pragma once

#include <string>

#include "platform/device/DateTime.h"

namespace persistence {

class DeviceInfo {
public:
    virtual ~DeviceInfo() = default;
    virtual std::string DeviceUniqueIdentifier() const = 0;
    // Named as the country table names languages: "Russian", "English", "Simplified Chinese".
    virtual std::string SystemLanguageName() const = 0;
    virtual device::DateTime LocalNow() const = 0;
    // The same moment in UTC. A device that knows no time zone keeps its local time as UTC.
    virtual device::DateTime UtcNow() const { return LocalNow(); }
};

// The device the record reads from: the platform's own (LocalDeviceInfo with no identifier)
// until SetDevice names another.
DeviceInfo& Device();
// Not owned; it must outlive its use. nullptr goes back to the default.
void SetDevice(DeviceInfo* device);

}  // namespace persistence
