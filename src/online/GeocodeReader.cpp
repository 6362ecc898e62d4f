/*
 * Builds the address of a geocoding request from a position and reads the country code out of the
 * XML answer. Each half returns nothing for input it cannot use, such as a coordinate out of range
 * or a status other than OK. Numbers are written without the locale, so a decimal comma cannot
 * break the latlng pair.
 */
#include "online/GeocodeReader.h"

#include <charconv>
#include <cmath>

#include "platform/net/Xml.h"

namespace online {
namespace {

// std::to_chars never looks at the locale, unlike printf and streams.
void AppendNumber(std::string& out, double value) {
    char buffer[32];
    // The shortest form of a double takes at most 24 characters, so the buffer always suffices.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

std::optional<std::string> GeocodeAddress(std::string_view base, double latitude, double longitude) {
    // NaN compares false with both limits, so finiteness is tested separately. Exactly 90 and 180
    // pass.
    if (!std::isfinite(latitude) || !std::isfinite(longitude) || std::abs(latitude) > 90 ||
        std::abs(longitude) > 180)
        return std::nullopt;
    std::string out(base);
    out += "/maps/api/geocode/xml?latlng=";
    AppendNumber(out, latitude);
    out += ',';
    AppendNumber(out, longitude);
    out += "&sensor=true";
    return out;
}

bool IsCountryCode(std::string_view code) {
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    return code.size() == 2 && letter(code[0]) && letter(code[1]);
}

std::optional<std::string> ReadGeocodeCountry(std::string_view xml) {
    net::XmlDocument doc;
    if (!doc.Load(xml)) return std::nullopt;
    if (doc.FirstElementByTagName("status").Text() != "OK") return std::nullopt;
    const net::XmlNode result = doc.FirstElementByTagName("result");
    for (net::XmlNode component = result.FirstChild(); component; component = component.NextSibling()) {
        if (component.Name() != "address_component") continue;
        std::string_view shortName;
        bool country = false;
        // All fields are read before deciding, since the type may follow the short name and a
        // component can carry several types.
        for (net::XmlNode field = component.FirstChild(); field; field = field.NextSibling()) {
            if (field.Name() == "short_name") shortName = field.Text();
            if (field.Name() == "type" && field.Text() == "country") country = true;
        }
        if (!country) continue;
        // The first country component decides: a malformed code ends the search.
        if (!IsCountryCode(shortName)) return std::nullopt;
        return std::string{Upper(shortName[0]), Upper(shortName[1])};
    }
    return std::nullopt;
}

}  // namespace online
