/*
 * Passes the settings interface on to the platform store it refers to, call by call, adding only
 * the sorting of the keys and an owned copy of the reason text.
 */
#include "persistence/StoreSettings.h"

#include <algorithm>

#include "platform/store/SettingsStore.h"

namespace persistence {

std::string StoreSettings::GetString(std::string_view key, std::string_view fallback) const {
    return settingsStore.GetString(key, fallback);
}
int StoreSettings::GetInt(std::string_view key, int fallback) const {
    return settingsStore.GetInt(key, fallback);
}
bool StoreSettings::HasKey(std::string_view key) const {
    return settingsStore.HasKey(key);
}
void StoreSettings::SetString(std::string_view key, std::string_view value) {
    settingsStore.SetString(key, value);
}
void StoreSettings::SetInt(std::string_view key, int value) {
    settingsStore.SetInt(key, value);
}
void StoreSettings::DeleteKey(std::string_view key) {
    settingsStore.DeleteKey(key);
}
bool StoreSettings::Save() {
    return settingsStore.Save();
}

bool StoreSettings::CanSave() const {
    return settingsStore.CanSave();
}
void StoreSettings::KeepCopyBeforeNextWrite(std::string_view why) {
    settingsStore.KeepCopyBeforeNextWrite(std::string(why));
}

// The interface promises sorted keys, and sorting here keeps that promise whatever order the store
// returns. The comparison is by byte, so "B" comes before "a".
std::vector<std::string> StoreSettings::Keys() const {
    std::vector<std::string> keys = settingsStore.Keys();
    std::sort(keys.begin(), keys.end());
    return keys;
}

}  // namespace persistence
