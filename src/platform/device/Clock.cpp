// The process-wide clock choice. Atomic so a worker thread that stamps a log line or a
// request reads a whole pointer; the clocks themselves are used from the main thread.
#include "platform/device/Clock.h"

#include <atomic>

#include "platform/device/SystemClock.h"

namespace device {
namespace {

std::atomic<Clock*> current{nullptr};

}  // namespace

void SetClock(Clock* clock) {
    current.store(clock);
}

Clock& CurrentClock() {
    Clock* clock = current.load();
    return clock != nullptr ? *clock : SystemClock::Instance();
}

}  // namespace device
