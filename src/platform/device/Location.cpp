/*
 * Turns text into a position or a territory and keeps the one process-wide pointer to the location
 * service. The parsers share no state and answer nullopt for input they reject, and the
 * environment is read again on each call.
 */
#include "platform/device/Location.h"

#include <cmath>
#include <cstdlib>

#include "platform/engine/TextScan.h"

namespace device {
namespace {
LocationService* current = nullptr;
}

std::optional<GeoPosition> ParseGeoPosition(std::string_view text) {
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const auto lat = engine::scan::Real<double>(text.substr(0, comma));
    const auto lng = engine::scan::Real<double>(text.substr(comma + 1));
    // Both bounds are inclusive: "90,-180" passes and "90.5,0" does not.
    if (!lat || !lng || std::abs(*lat) > 90 || std::abs(*lng) > 180) return std::nullopt;
    return GeoPosition{*lat, *lng};
}

std::optional<std::string> TerritoryOfLocale(std::string_view locale) {
    const std::size_t underscore = locale.find('_');
    if (underscore == std::string_view::npos) return std::nullopt;
    std::string_view rest = locale.substr(underscore + 1);
    // Cuts off codeset and modifier, so "DE.UTF-8" leaves "DE".
    rest = rest.substr(0, rest.find_first_of(".@"));
    if (rest.size() != 2) return std::nullopt;
    std::string out;
    for (char c : rest) {
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        if (c < 'A' || c > 'Z') return std::nullopt;
        out += c;
    }
    return out;
}

std::optional<std::string> SystemTerritory() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // The first non-empty variable decides alone: LC_ALL=C gives nothing even when LANG is
        // de_DE.
        if (value && *value) return TerritoryOfLocale(value);
    }
    return std::nullopt;
}

LocationService* Location() {
    return current;
}

void SetLocation(LocationService* service) {
    current = service;
}

}  // namespace device
