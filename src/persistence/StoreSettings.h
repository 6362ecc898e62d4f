// The saved record on the platform's settings store (SQLite): the backend the game runs on.
#pragma once

#include "persistence/SettingsBackend.h"

namespace store {
class SettingsStore;
}

namespace persistence {

class StoreSettings final : public SettingsBackend {
public:
    // The store is not owned and must outlive this.
    explicit StoreSettings(store::SettingsStore& settingsStore) : settingsStore(settingsStore) {}

    std::string GetString(std::string_view key, std::string_view fallback = "") const override;
    int GetInt(std::string_view key, int fallback = 0) const override;
    bool HasKey(std::string_view key) const override;
    void SetString(std::string_view key, std::string_view value) override;
    void SetInt(std::string_view key, int value) override;
    void DeleteKey(std::string_view key) override;
    bool Save() override;
    std::vector<std::string> Keys() const override;
    bool CanSave() const override;
    void KeepCopyBeforeNextWrite(std::string_view why) override;

private:
    store::SettingsStore& settingsStore;
};

}  // namespace persistence
