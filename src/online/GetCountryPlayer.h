// Country detection: the two-letter country code the country board and the country rivals
// send, stored under "CodeCountry". At start the device language gives a first code (the same
// table picks the display language); when the player allows the location service, the
// position's country from a reverse-geocoding lookup replaces it.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Routine.h"

class GetCountryPlayer : public engine::BehaviourT<GetCountryPlayer> {
public:
    std::string nameVarCodeCountry = "CodeCountry";
    // The geocoding service's base address; the front end may point it elsewhere.
    static inline std::string geocodeBase = "https://maps.googleapis.com";
    int maximumWait = 20;

    // Device language to code. Several codes are not the ISO code of the language's main
    // country (Bulgarian "BJ", Czech "HK", Greek "JR", Faroese "FU", Serbo-Croatian "SP",
    // Basque "US"): the score server's country boards already hold players under them, so
    // they stay.
    static const std::array<std::pair<std::string_view, std::string_view>, 42> COUTRY_CODES;

    // The code of a device language named as in the table ("Russian", "Simplified Chinese");
    // the device layer's spellings without spaces or hyphens ("SerboCroatian",
    // "ChineseSimplified") are the same languages. Anything else gives "Null".
    static std::string ToCountryCode(std::string_view systemLanguageName);

    // The start-up check: the language's code when none is stored, then the location lookup.
    void Start() override;
    engine::Routine LocationLookup();
};
