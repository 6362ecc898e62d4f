#include "online/GetCountryPlayer.h"

#include <algorithm>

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
    const auto found = std::find_if(COUTRY_CODES.begin(), COUTRY_CODES.end(),
                                    [&](const auto& entry) { return Compact(entry.first) == wanted; });
    return found != COUTRY_CODES.end() ? std::string(found->second) : std::string("Null");
}
