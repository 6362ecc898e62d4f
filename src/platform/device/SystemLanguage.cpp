// Locale names to system-language names. A locale is language[_territory][.codeset][@modifier];
// only the language (ISO 639) and, for Chinese, the territory or script matter.
#include "platform/device/SystemLanguage.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

namespace device {
namespace {

// The answer for every locale that names no listed language. SystemLanguageNames() spells the same
// word in its list, so the two must stay equal.
constexpr std::string_view unknown = "Unknown";

// ISO 639 codes (two-letter, plus the old and three-letter forms seen in the wild) to names.
constexpr std::array<std::pair<std::string_view, std::string_view>, 55> languageCodes{{
    {"af", "Afrikaans"},     {"ar", "Arabic"},        {"eu", "Basque"},        {"be", "Belarusian"},
    {"bg", "Bulgarian"},     {"ca", "Catalan"},       {"zh", "Chinese"},       {"cs", "Czech"},
    {"da", "Danish"},        {"nl", "Dutch"},         {"en", "English"},       {"et", "Estonian"},
    {"fo", "Faroese"},       {"fi", "Finnish"},       {"fr", "French"},        {"de", "German"},
    {"el", "Greek"},         {"he", "Hebrew"},        {"iw", "Hebrew"},        {"hu", "Hungarian"},
    {"is", "Icelandic"},     {"id", "Indonesian"},    {"in", "Indonesian"},    {"it", "Italian"},
    {"ja", "Japanese"},      {"ko", "Korean"},        {"lv", "Latvian"},       {"lt", "Lithuanian"},
    {"no", "Norwegian"},     {"nb", "Norwegian"},     {"nn", "Norwegian"},     {"pl", "Polish"},
    {"pt", "Portuguese"},    {"ro", "Romanian"},      {"mo", "Romanian"},      {"ru", "Russian"},
    {"sh", "SerboCroatian"}, {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"}, {"bs", "SerboCroatian"},
    {"sk", "Slovak"},        {"sl", "Slovenian"},     {"es", "Spanish"},       {"sv", "Swedish"},
    {"th", "Thai"},          {"tr", "Turkish"},       {"uk", "Ukrainian"},     {"vi", "Vietnamese"},
    {"zho", "Chinese"},      {"eng", "English"},      {"rus", "Russian"},      {"fra", "French"},
    {"deu", "German"},       {"spa", "Spanish"},      {"por", "Portuguese"},
}};

// Maps only ASCII A to Z by hand, so the result does not depend on the process's C locale. Other
// bytes pass through unchanged.
std::string Lower(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return result;
}

// Which Chinese: the script when the locale names one, else the territory's usual script.
std::string_view ChineseVariant(std::string_view region) {
    // Locale names write scripts as "Hant" and territories as "TW"; lowering first lets one set of
    // comparisons serve both.
    const std::string lower = Lower(region);
    if (lower == "hans" || lower == "cn" || lower == "sg") return "ChineseSimplified";
    // Here "mo" is a territory, while in the table above the same two letters are a language code.
    // They cannot clash, because this function sees only the part after the language.
    if (lower == "hant" || lower == "tw" || lower == "hk" || lower == "mo") return "ChineseTraditional";
    // An empty or unlisted region, as in "zh_" or "zh_XX", keeps the general name.
    return "Chinese";
}

}  // namespace

// Narrows the view step by step, then looks the language up. "zh_TW.UTF-8" loses ".UTF-8", splits
// at index 2 into "zh" and "TW", finds Chinese in the table and ends as "ChineseTraditional".
std::string LanguageNameOfLocale(std::string_view locale) {
    // With no colon, find gives npos and substr keeps the whole text; the cuts below rely on the
    // same rule.
    locale = locale.substr(0, locale.find(':'));
    // The suffix has to go before the split, since a codeset such as "UTF-8" holds a hyphen of its
    // own: "C.UTF-8" would otherwise split into "C.UTF" and "8".
    locale = locale.substr(0, locale.find_first_of(".@"));
    // Accepts the POSIX underscore and the hyphen of language tags alike.
    const std::size_t split = locale.find_first_of("_-");
    const std::string language = Lower(locale.substr(0, split));
    // An empty language arises from empty text, or from text that starts with a separator, such as
    // ":de" or "_DE".
    if (language.empty() || language == "c" || language == "posix") return std::string(unknown);

    // A linear scan for an exact match, so the table needs no particular order.
    const auto found = std::find_if(languageCodes.begin(), languageCodes.end(),
                                    [&](const auto& entry) { return entry.first == language; });
    if (found == languageCodes.end()) return std::string(unknown);
    // Testing the name rather than the code covers both "zh" and "zho". A bare "zh" has no region
    // to examine and takes the general name from the table.
    if (found->second == "Chinese" && split != std::string_view::npos) {
        // zh_CN, zh-Hans, zh-Hant-TW: the first part after the language decides.
        std::string_view region = locale.substr(split + 1);
        // "Hant-TW" becomes "Hant", so a script wins over the territory that follows it.
        region = region.substr(0, region.find_first_of("_-"));
        return std::string(ChineseVariant(region));
    }
    return std::string(found->second);
}

// Reads the environment on each call and caches nothing. The name comes back as its own string, so
// it does not depend on the environment's storage afterwards.
std::string SystemLanguageName() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"}) {
        const char* value = std::getenv(variable);
        // The first non-empty variable settles the answer even when it yields "Unknown": with
        // LC_ALL=C and LANG=de_DE the result is "Unknown", not "German".
        if (value != nullptr && value[0] != '\0') return LanguageNameOfLocale(value);
    }
    return std::string(unknown);
}

// Built on the first call and kept until the program ends, so callers may hold the reference. Each
// name in the code table and each one ChineseVariant() returns must appear here too; otherwise
// IsSystemLanguageName() would reject a name that detection can produce.
const std::vector<std::string>& SystemLanguageNames() {
    static const std::vector<std::string> names{"Afrikaans",
                                                "Arabic",
                                                "Basque",
                                                "Belarusian",
                                                "Bulgarian",
                                                "Catalan",
                                                "Chinese",
                                                "Czech",
                                                "Danish",
                                                "Dutch",
                                                "English",
                                                "Estonian",
                                                "Faroese",
                                                "Finnish",
                                                "French",
                                                "German",
                                                "Greek",
                                                "Hebrew",
                                                "Hungarian",
                                                "Icelandic",
                                                "Indonesian",
                                                "Italian",
                                                "Japanese",
                                                "Korean",
                                                "Latvian",
                                                "Lithuanian",
                                                "Norwegian",
                                                "Polish",
                                                "Portuguese",
                                                "Romanian",
                                                "Russian",
                                                "SerboCroatian",
                                                "Slovak",
                                                "Slovenian",
                                                "Spanish",
                                                "Swedish",
                                                "Thai",
                                                "Turkish",
                                                "Ukrainian",
                                                "Vietnamese",
                                                "ChineseSimplified",
                                                "ChineseTraditional",
                                                "Unknown"};
    return names;
}

// The match is exact and case-sensitive: "Russian" passes, "russian" does not, and "Unknown"
// counts as a name.
bool IsSystemLanguageName(std::string_view name) {
    const auto& names = SystemLanguageNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace device
