// The reverse-geocoding answer, shaped as the service sends it, and the lookup address.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <locale>

#include "online/GeocodeReader.h"

namespace {

// Both arguments go into the text unescaped. A caller therefore passes whole type elements, and
// writes a "<" in a short name as an entity, or the answer would stop being well-formed XML.
std::string Component(const std::string& shortName, const std::string& types) {
    return "<address_component><long_name>Long</long_name><short_name>" + shortName + "</short_name>" +
           types + "</address_component>";
}

// firstResult lands inside the first result element, next to a type that belongs to the result and
// not to a component. The text in more follows the closed element, so it must bring its own result
// tags.
std::string Answer(const std::string& status, const std::string& firstResult, const std::string& more = "") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GeocodeResponse>\n <status>" + status +
           "</status>\n <result>\n  <type>street_address</type>\n  <formatted_address>1 Main "
           "St</formatted_address>\n" +
           firstResult + "\n </result>\n" + more + "</GeocodeResponse>\n";
}

// Each component carries two types and both share "political", so the reader has to find "country"
// among several types and cannot go by "political".
const std::string kCity = Component("Hanoi", "<type>locality</type><type>political</type>");
const std::string kVietnam = Component("VN", "<type>country</type><type>political</type>");

}  // namespace

TEST(GeocodeReader, TakesTheCountryComponentOfTheFirstResult) {
    struct Case {
        const char* name;
        std::string xml;
        std::optional<std::string> code;
    };
    // The country component is found by its type, in either order of type and short name, and its
    // code is put in capitals: "de" becomes DE. A code that is not two ASCII letters gives no
    // value, just as a bad status or broken XML does.
    const Case cases[] = {
        {"country after the city", Answer("OK", kCity + kVietnam), "VN"},
        {"type before short name",
         Answer("OK",
                "<address_component><type>country</type><short_name>FR</short_name>"
                "</address_component>"),
         "FR"},
        {"lower-case letters", Answer("OK", Component("de", "<type>country</type>")), "DE"},
        {"only the first result counts", Answer("OK", kCity, "<result>" + kVietnam + "</result>"),
         std::nullopt},
        {"status not OK", Answer("ZERO_RESULTS", kVietnam), std::nullopt},
        {"status empty", Answer("", kVietnam), std::nullopt},
        {"no country component", Answer("OK", kCity), std::nullopt},
        // The city's short name must not stand in for a country that has none.
        {"country without a short name",
         Answer("OK", kCity + "<address_component><type>country</type></address_component>"), std::nullopt},
        {"short name not two letters", Answer("OK", Component("VNM", "<type>country</type>")), std::nullopt},
        {"short name with markup", Answer("OK", Component("V&lt;", "<type>country</type>")), std::nullopt},
        {"short name not ASCII", Answer("OK", Component("ÄÖ", "<type>country</type>")), std::nullopt},
        {"no result", "<GeocodeResponse><status>OK</status></GeocodeResponse>", std::nullopt},
        {"not XML", "<html>Service unavailable", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(online::ReadGeocodeCountry(c.xml), c.code);
    }
}

TEST(GeocodeReader, AddressUsesAPointWhateverTheLocale) {
    // A decimal comma in the global locale (as a German device has) must not leak into the
    // address; no comma locale need be installed for this.
    struct CommaPoint : std::numpunct<char> {
        // Number formatting that follows the global locale asks this facet for its decimal sign,
        // so 21.0285 would come out as "21,0285" and run into the comma between the two
        // coordinates.
        char do_decimal_point() const override { return ','; }
    };
    // The locale takes ownership of the facet and deletes it with its last copy, so there is no
    // delete here. The call returns the locale that was set before, kept for putting back.
    const std::locale saved = std::locale::global(std::locale(std::locale::classic(), new CommaPoint));
    EXPECT_EQ(online::GeocodeAddress("http://maps.example", 21.0285, 105.8542),
              "http://maps.example/maps/api/geocode/xml?latlng=21.0285,105.8542&sensor=true");
    // Whole degrees are written without a point or trailing zeros: -70 stays "-70", not
    // "-70.000000".
    EXPECT_EQ(online::GeocodeAddress("http://m", -33.5, -70),
              "http://m/maps/api/geocode/xml?latlng=-33.5,-70&sensor=true");
    // The global locale belongs to the whole process, so later tests would format with commas if
    // it stayed. The checks above are EXPECT, which do not leave the function on failure, so this
    // line is still reached.
    std::locale::global(saved);

    // Every ordered comparison with NaN is false, so a test for "below -90 or above 90" alone
    // would let it pass; it needs its own refusal.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Each pair has one bad coordinate and a good 0 beside it, so both latitude and longitude must
    // be checked.
    const std::pair<double, double> notPositions[] = {{91.0, 0.0}, {0.0, -180.5}, {nan, 0.0}, {0.0, inf}};
    for (auto [lat, lng] : notPositions)
        EXPECT_EQ(online::GeocodeAddress("http://m", lat, lng), std::nullopt) << lat << "," << lng;
    // The limits themselves are valid positions: 90 is the pole and -180 the date line.
    EXPECT_TRUE(online::GeocodeAddress("http://m", 90, -180));
}
