// The device's location service as the country detection uses it: whether the player allows
// it, start, status, the last position, stop. A phone has its own; the desktop has no
// positioning, so its service reports the position given in a setting (--location) and is
// off without one, and the locale's territory ("de_DE.UTF-8" is DE) stands in for it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace device {

struct GeoPosition {
    double latitude = 0;
    double longitude = 0;
};

enum class LocationStatus { stopped, initializing, running, failed };

class LocationService {
public:
    virtual ~LocationService() = default;
    virtual bool isEnabledByUser() const = 0;
    virtual void Start() = 0;
    virtual LocationStatus status() const = 0;
    virtual GeoPosition lastPosition() const = 0;
    virtual void Stop() = 0;
    // A country known without a position (the desktop's locale), two letters, or nothing.
    virtual std::optional<std::string> CountryHint() const { return std::nullopt; }
};

// A position given in advance: running as soon as it starts. Off without a position.
class FixedLocation final : public LocationService {
public:
    explicit FixedLocation(std::optional<GeoPosition> position, std::optional<std::string> countryHint = {})
        : position_(position), hint_(std::move(countryHint)) {}
    bool isEnabledByUser() const override { return position_.has_value(); }
    void Start() override { status_ = position_ ? LocationStatus::running : LocationStatus::failed; }
    LocationStatus status() const override { return status_; }
    GeoPosition lastPosition() const override { return position_.value_or(GeoPosition{}); }
    void Stop() override { status_ = LocationStatus::stopped; }
    std::optional<std::string> CountryHint() const override { return hint_; }

private:
    std::optional<GeoPosition> position_;
    std::optional<std::string> hint_;
    LocationStatus status_ = LocationStatus::stopped;
};

// "LAT,LNG" in decimal with a point ("48.85,2.35"); nothing for anything else or a position
// off the globe.
std::optional<GeoPosition> ParseGeoPosition(std::string_view text);

// The territory of a locale name, upper-cased: "de_DE.UTF-8" gives "DE", "sr_RS@latin" "RS";
// nothing for "C", "POSIX", "en" or a territory that is not two letters.
std::optional<std::string> TerritoryOfLocale(std::string_view locale);
// From the first of LC_ALL, LC_MESSAGES and LANG that is set and not empty.
std::optional<std::string> SystemTerritory();

// The service the game uses: none (location off) until one is set. Not owned.
LocationService* Location();
void SetLocation(LocationService* service);

}  // namespace device
