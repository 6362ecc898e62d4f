// Country detection: the two-letter country code the country board and the country rivals
// send, stored under "CodeCountry". For now the device-language table, which the choice of the
// display language uses too; the location lookup is built here by the score server feature.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "platform/engine/Behaviour.h"

class GetCountryPlayer : public engine::BehaviourT<GetCountryPlayer> {
public:
    std::string nameVarCodeCountry = "CodeCountry";

    // Device language to code. Several codes are not the ISO code of the language's main
    // country (Bulgarian "BJ", Czech "HK", Greek "JR", Faroese "FU", Serbo-Croatian "SP",
    // Basque "US"): the score server's country boards already hold players under them, so
    // they stay.
    static const std::array<std::pair<std::string_view, std::string_view>, 42> COUTRY_CODES;

    // The code of a device language named as in the table ("Russian", "Simplified Chinese");
    // the device layer's spellings without spaces or hyphens ("SerboCroatian",
    // "ChineseSimplified") are the same languages. Anything else gives "Null".
    static std::string ToCountryCode(std::string_view systemLanguageName);
};
