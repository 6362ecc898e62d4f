// The location lookup's request and answer: the reverse-geocoding address for a position, and
// the country's short name read from the XML answer.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace online {

// base + "/maps/api/geocode/xml?latlng=<lat>,<lng>&sensor=true", the numbers in their shortest
// exact form with a "." whatever the device's locale. Nothing for a position that is not a
// position (not finite, latitude outside -90..90, longitude outside -180..180).
std::optional<std::string> GeocodeAddress(std::string_view base, double latitude, double longitude);

// Two ASCII letters.
bool IsCountryCode(std::string_view code);

// The short name of the country in the answer, upper-cased: the first "status" must read "OK";
// in the first "result", the first "address_component" that has a "type" of "country" gives its
// own "short_name". Nothing when the text is not XML, the status is not OK, no component is the
// country, or its short name is not two letters.
std::optional<std::string> ReadGeocodeCountry(std::string_view xml);

}  // namespace online
