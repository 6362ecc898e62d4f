// The settings store as the saved record sees it: string and int entries, delete, write out.
// The game reaches it through Settings(); the front end plugs in the real store
// (StoreSettings) and tests an in-memory one (MemorySettings).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace persistence {

class SettingsBackend {
public:
    virtual ~SettingsBackend() = default;

    // A key holds one value of one kind; asking for the other kind gives the fallback.
    virtual std::string GetString(std::string_view key, std::string_view fallback = "") const = 0;
    virtual int GetInt(std::string_view key, int fallback = 0) const = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    // Writes the entries out; false when they could not be (they stay changed in memory).
    virtual bool Save() = 0;
    // Every key that holds a value, sorted.
    virtual std::vector<std::string> Keys() const = 0;

    // False while saves do not reach the disk (another copy of the game holds the record, or it
    // cannot be written now); the menu says so.
    virtual bool CanSave() const { return true; }
    // Keep a copy of the record as it stands before the next write over it, saying `why`.
    virtual void KeepCopyBeforeNextWrite(std::string_view why) { static_cast<void>(why); }
};

// The store every save and load uses: an in-memory one until SetSettings names another.
SettingsBackend& Settings();
// Not owned; it must outlive its use. nullptr goes back to the in-memory store.
void SetSettings(SettingsBackend* backend);

}  // namespace persistence
