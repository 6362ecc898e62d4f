// The machine's own clock, in the machine's time zone (TZ and /etc/localtime).
#pragma once

#include "platform/device/Clock.h"

namespace device {

class SystemClock final : public Clock {
public:
    static SystemClock& Instance();

    DateTime LocalNow() override;
    std::int64_t UtcSeconds() override;
};

}  // namespace device
