// The device as the platform layers report it: the identifier handed over by the front end
// (kept beside the settings store, or --device-id), the system language from the locale
// unless --device-lang names one, and the time from the current clock (--now sets that).
#pragma once

#include <string>
#include <utility>

#include "persistence/DeviceInfo.h"

namespace persistence {

class LocalDeviceInfo final : public DeviceInfo {
public:
    explicit LocalDeviceInfo(std::string uniqueIdentifier = "", std::string languageName = "")
        : uniqueIdentifier(std::move(uniqueIdentifier)), languageName(std::move(languageName)) {}

    std::string DeviceUniqueIdentifier() const override { return uniqueIdentifier; }
    std::string SystemLanguageName() const override;
    device::DateTime LocalNow() const override;
    device::DateTime UtcNow() const override;

private:
    std::string uniqueIdentifier;
    std::string languageName;  // empty: read the locale
};

}  // namespace persistence
