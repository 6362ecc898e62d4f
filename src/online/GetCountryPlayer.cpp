/*
 * Gives the save store a country code in two stages: a guess from the device language, written
 * when nothing usable is stored, then a better answer that overwrites it. Start does the first
 * stage at once and leaves the second to the LocationLookup routine, or to the platform's country
 * hint when the player has location turned off. Both stages write the key in nameVarCodeCountry,
 * so the last write wins. A lookup that fails at some step ends without writing, which leaves the
 * earlier code in place.
 */
#include "online/GetCountryPlayer.h"

#include <algorithm>

#include "core/Modules.h"
#include "online/GeocodeReader.h"
#include "persistence/DeviceInfo.h"
#include "persistence/SaveLoadData.h"
#include "platform/device/Location.h"
#include "platform/net/HttpClient.h"

const std::array<std::pair<std::string_view, std::string_view>, 42> GetCountryPlayer::COUTRY_CODES{{
    {"Afrikaans", "ZA"},
    {"Arabic", "SA"},
    {"Basque", "US"},
    {"Belarusian", "BY"},
    {"Bulgarian", "BJ"},
    {"Catalan", "ES"},
    {"Chinese", "CN"},
    {"Czech", "HK"},
    {"Danish", "DK"},
    {"Dutch", "BE"},
    {"English", "US"},
    {"Estonian", "EE"},
    {"Faroese", "FU"},
    {"Finnish", "FI"},
    {"French", "FR"},
    {"German", "DE"},
    {"Greek", "JR"},
    {"Hebrew", "IL"},
    {"Hungarian", "HU"},
    {"Icelandic", "IS"},
    {"Indonesian", "ID"},
    {"Italian", "IT"},
    {"Japanese", "JP"},
    {"Korean", "KR"},
    {"Latvian", "LV"},
    {"Lithuanian", "LT"},
    {"Norwegian", "NO"},
    {"Polish", "PL"},
    {"Portuguese", "PT"},
    {"Romanian", "RO"},
    {"Russian", "RU"},
    {"Serbo-Croatian", "SP"},
    {"Slovak", "SK"},
    {"Slovenian", "SI"},
    {"Spanish", "ES"},
    {"Swedish", "SE"},
    {"Thai", "TH"},
    {"Turkish", "TR"},
    {"Ukrainian", "UA"},
    {"Vietnamese", "VN"},
    {"Simplified Chinese", "CN"},
    {"Traditional Chinese", "CN"},
}};

namespace {

// The device layer writes the same languages run together ("SerboCroatian",
// "ChineseSimplified"); compare names with spaces and hyphens left out and the words of the
// two Chinese names in either order.
std::string Compact(std::string_view name) {
    std::string out;
    for (char c : name)
        if (c != ' ' && c != '-') out += c;
    if (out == "ChineseSimplified") return "SimplifiedChinese";
    if (out == "ChineseTraditional") return "TraditionalChinese";
    return out;
}

}  // namespace

std::string GetCountryPlayer::ToCountryCode(std::string_view systemLanguageName) {
    const std::string wanted = Compact(systemLanguageName);
    // Both sides go through Compact, so "Serbo-Croatian" in the table and "SerboCroatian" from the
    // device meet as the same text. Letter case still counts: "russian" finds nothing.
    const auto found = std::find_if(COUTRY_CODES.begin(), COUTRY_CODES.end(),
                                    [&](const auto& entry) { return Compact(entry.first) == wanted; });
    return found != COUTRY_CODES.end() ? std::string(found->second) : std::string("Null");
}

void GetCountryPlayer::Start() {
    const std::string stored = SaveLoadData::LoadData(nameVarCodeCountry, true);
    // "Null" is what ToCountryCode gives for a language outside the table, so it counts as unset
    // and the next start tries again.
    if (stored.empty() || stored == "Null") {
        SaveLoadData::SaveData(nameVarCodeCountry, ToCountryCode(persistence::Device().SystemLanguageName()),
                               true);
    }
    device::LocationService* location = device::Location();
    if (!location) return;
    if (location->isEnabledByUser()) {
        StartRoutine(LocationLookup());
        return;
    }
    // A device that knows its country without a position (the desktop's locale) says so.
    if (const std::optional<std::string> hint = location->CountryHint(); hint && online::IsCountryCode(*hint))
        SaveLoadData::SaveData(nameVarCodeCountry, *hint, true);
}

engine::Routine GetCountryPlayer::LocationLookup() {
    device::LocationService* location = device::Location();
    if (!location) co_return;
    location->Start();
    // Refilled here because the loop below counts the member down. Each pass waits one second, so
    // the wait ends after about 20 seconds, and a service still initializing by then takes the
    // same exit as one that failed.
    maximumWait = 20;
    while (location->status() == device::LocationStatus::initializing && maximumWait >= 1) {
        co_await engine::WaitSeconds(1);
        --maximumWait;
    }
    if (location->status() != device::LocationStatus::running) {
        location->Stop();
        co_return;
    }
    // Read while the service is in the running state just checked; after Stop the lookup needs
    // only this copy.
    const device::GeoPosition position = location->lastPosition();
    location->Stop();
    const std::optional<std::string> address =
        online::GeocodeAddress(geocodeBase, position.latitude, position.longitude);
    net::HttpClient* http = Modules::httpClient;
    if (!address || !http) co_return;
    const net::HttpRequestPtr request = http->Get(*address);
    // The request is held in the coroutine's frame, so the lambda's reference to it stays valid
    // through the wait.
    co_await engine::WaitUntil([&] { return request->IsDone(); });
    if (request->HasError()) co_return;
    // Only a two-letter country is kept: the code goes into every country request.
    if (const std::optional<std::string> code = online::ReadGeocodeCountry(request->Text()))
        SaveLoadData::SaveData(nameVarCodeCountry, *code, true);
}
