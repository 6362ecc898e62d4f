/*
 * Keeps settings in one ordered map where each value is either a string or an int. Reads ask for
 * one type and never convert, while writes replace the entry whatever it held. Nothing outlives
 * the object.
 */
#include "persistence/MemorySettings.h"

namespace persistence {

std::string MemorySettings::GetString(std::string_view key, std::string_view fallback) const {
    const auto it = entries.find(key);
    if (it == entries.end()) return std::string(fallback);
    // An int entry counts as absent here: after SetInt("a", 5), GetString("a", "x") gives "x",
    // although HasKey("a") is true.
    const auto* text = std::get_if<std::string>(&it->second);
    return text ? *text : std::string(fallback);
}

int MemorySettings::GetInt(std::string_view key, int fallback) const {
    const auto it = entries.find(key);
    if (it == entries.end()) return fallback;
    const auto* number = std::get_if<int>(&it->second);
    return number ? *number : fallback;
}

bool MemorySettings::HasKey(std::string_view key) const {
    return entries.find(key) != entries.end();
}

void MemorySettings::SetString(std::string_view key, std::string_view value) {
    // Replaces the type along with the value, so GetInt on this key then gives its fallback.
    entries.insert_or_assign(std::string(key), std::string(value));
}

void MemorySettings::SetInt(std::string_view key, int value) {
    entries.insert_or_assign(std::string(key), value);
}

void MemorySettings::DeleteKey(std::string_view key) {
    const auto it = entries.find(key);
    if (it != entries.end()) entries.erase(it);
}

bool MemorySettings::Save() {
    ++saves;
    return true;
}

std::optional<std::string> MemorySettings::StringEntry(std::string_view key) const {
    const auto it = entries.find(key);
    if (it == entries.end()) return std::nullopt;
    const auto* text = std::get_if<std::string>(&it->second);
    // Unlike GetString, this lets a caller tell a stored empty string from no string at all.
    return text ? std::optional<std::string>(*text) : std::nullopt;
}

std::vector<std::string> MemorySettings::Keys() const {
    std::vector<std::string> keys;
    // The map's order makes the keys come out sorted.
    for (const auto& [key, value] : entries)
        keys.push_back(key);
    return keys;
}

}  // namespace persistence
