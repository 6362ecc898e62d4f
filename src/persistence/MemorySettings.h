// A settings store that lives in memory only: the default before the real store is plugged in,
// and the store of the tests. Save() counts the write-outs so a test can see one happened.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <variant>

#include "persistence/SettingsBackend.h"

namespace persistence {

class MemorySettings final : public SettingsBackend {
public:
    std::string GetString(std::string_view key, std::string_view fallback = "") const override;
    int GetInt(std::string_view key, int fallback = 0) const override;
    bool HasKey(std::string_view key) const override;
    void SetString(std::string_view key, std::string_view value) override;
    void SetInt(std::string_view key, int value) override;
    void DeleteKey(std::string_view key) override;
    bool Save() override;
    std::vector<std::string> Keys() const override;

    // The raw string entry, if the key holds one.
    std::optional<std::string> StringEntry(std::string_view key) const;
    int saveCount() const { return saves; }
    void Clear() { entries.clear(); }

private:
    std::map<std::string, std::variant<std::string, int>, std::less<>> entries;
    int saves = 0;
};

}  // namespace persistence
