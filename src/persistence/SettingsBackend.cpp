/*
 * Holds the one pointer that decides which settings store is used, with an in-memory store, built
 * on first need, behind it.
 */
#include "persistence/SettingsBackend.h"

#include "persistence/MemorySettings.h"

namespace persistence {
namespace {

SettingsBackend* current = nullptr;

MemorySettings& Fallback() {
    static MemorySettings memory;
    return memory;
}

}  // namespace

SettingsBackend& Settings() {
    return current ? *current : Fallback();
}

void SetSettings(SettingsBackend* backend) {
    current = backend;
}

}  // namespace persistence
