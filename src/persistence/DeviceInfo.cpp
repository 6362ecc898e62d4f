/*
 * Hands out one process-wide device: the one last set, or a default built on first need.
 */
#include "persistence/DeviceInfo.h"

#include "persistence/LocalDeviceInfo.h"

namespace persistence {
namespace {

DeviceInfo* current = nullptr;

}  // namespace

DeviceInfo& Device() {
    static LocalDeviceInfo platform;
    return current ? *current : platform;
}

void SetDevice(DeviceInfo* device) {
    current = device;
}

}  // namespace persistence
