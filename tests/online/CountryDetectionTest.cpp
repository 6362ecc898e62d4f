// The start-up check and the location lookup of the country code.
#include <gtest/gtest.h>

#include "online/GetCountryPlayer.h"
#include "online/OnlineTestSupport.h"
#include "platform/device/Location.h"

namespace {

// The city's component comes first and has a short name too, so a reader that took the first short
// name would store "Hanoi" instead of "VN".
const char* kVietnam = R"(<GeocodeResponse><status>OK</status><result>
  <address_component><long_name>Hanoi</long_name><short_name>Hanoi</short_name><type>locality</type></address_component>
  <address_component><long_name>Vietnam</long_name><short_name>VN</short_name><type>country</type></address_component>
</result></GeocodeResponse>)";

class CountryDetection : public OnlineTest {
protected:
    // The tests pass SetLocation the address of a local object, which is gone once the test body
    // returns. The global pointer is therefore cleared first, before the base class takes down the
    // rest.
    void TearDown() override {
        device::SetLocation(nullptr);
        OnlineTest::TearDown();
    }
    // Adds a new component on each call and runs about thirty frames. Each frame polls the fake
    // client before the world moves, so a scripted answer can arrive and be stored within the
    // call.
    void StartUp() {
        engine::CreateObject("GetCountryPlayer")->AddComponent<GetCountryPlayer>();
        Seconds(0.5f);
    }
    // The reply is scripted under this exact text, so it has to match the address built for the
    // position 21.03, 105.85 character by character.
    std::string LookupAddress() const {
        return "https://maps.googleapis.com/maps/api/geocode/xml?latlng=21.03,105.85&sensor=true";
    }
};

TEST_F(CountryDetection, TheLanguageGivesTheFirstCodeAndAStoredOneStays) {
    // A stored "Null" counts as no country yet, so German turns it into DE, whereas a stored FR
    // outlasts the same language. A language without a code is stored as "Null".
    struct Case {
        const char* language;
        const char* stored;
        const char* expected;
    } cases[] = {
        {"English", "", "US"},    {"Bulgarian", "", "BJ"}, {"Klingon", "", "Null"},
        {"German", "Null", "DE"}, {"German", "FR", "FR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " over '" + c.stored + "'");
        // A stored code is kept at the next start, so without this the US of the first case would
        // still be there in the second.
        settings.Clear();
        // An empty entry means that nothing is saved at all, which is not the same as saving an
        // empty string.
        if (*c.stored) SaveLoadData::SaveData("CodeCountry", c.stored, true);
        device.language = c.language;
        StartUp();
        EXPECT_EQ(Saved("CodeCountry"), c.expected);
    }
}

TEST_F(CountryDetection, ALookedUpPositionsCountryReplacesTheLanguagesOnlyOnAnOkAnswer) {
    device::FixedLocation hanoi(device::GeoPosition{21.03, 105.85});
    device::SetLocation(&hanoi);
    struct Case {
        const char* what;
        net::FakeHttpClient::Reply reply;
        const char* expected;
    } cases[] = {
        {"OK with a country", net::FakeHttpClient::Ok(kVietnam), "VN"},
        {"a status not OK",
         net::FakeHttpClient::Ok("<GeocodeResponse><status>ZERO_RESULTS</status></GeocodeResponse>"), "US"},
        {"a country that is not two letters",
         net::FakeHttpClient::Ok(
             "<r><status>OK</status><result><address_component><short_name>VNM;x</short_name>"
             "<type>country</type></address_component></result></r>"),
         "US"},
        {"no connection", net::FakeHttpClient::Fail("connection refused"), "US"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings.Clear();
        // The lookup goes out during StartUp, so its answer has to be scripted first. In the
        // refused cases the expected US is the code the language gave, left in place.
        http.Script(LookupAddress(), c.reply);
        StartUp();
        EXPECT_EQ(Saved("CodeCountry"), c.expected);
    }
}

TEST_F(CountryDetection, WithoutAPositionTheDesktopsTerritoryIsTheCountry) {
    // The first argument is the position, here absent, and the second the territory. With no
    // position there is nothing to look up, so no request may be sent.
    device::FixedLocation desktop(std::nullopt, device::TerritoryOfLocale("de_AT.UTF-8"));
    device::SetLocation(&desktop);
    StartUp();
    EXPECT_EQ(Saved("CodeCountry"), "AT");
    EXPECT_TRUE(http.Sent().empty());
    // The territory is what stands between the underscore and a "." or "@": "de_AT.UTF-8" gives AT
    // and "sr_RS@latin" gives RS, while "C.UTF-8" has no underscore and gives none.
    EXPECT_EQ(device::TerritoryOfLocale("C.UTF-8"), std::nullopt);
    EXPECT_EQ(device::TerritoryOfLocale("sr_RS@latin"), "RS");
    EXPECT_EQ(device::ParseGeoPosition("48.85,2.35")->longitude, 2.35);
    EXPECT_FALSE(device::ParseGeoPosition("48,85,2,35"));  // decimal commas are not a position
    // Well formed, but a latitude ends at 90 degrees, so the range is checked as well as the
    // shape.
    EXPECT_FALSE(device::ParseGeoPosition("91,0"));
}

}  // namespace
