// System language names from the locale environment: the mapping of locale names, which
// variable wins, and the list --device-lang is checked against.
#include "platform/device/SystemLanguage.h"

#include <gtest/gtest.h>

#include <set>

#include "DeviceTestSupport.h"

namespace {

using devicetest::ScopedEnv;

// Runs tables of inputs and expected names through the language lookup. The first table feeds
// locale names straight to the mapping, without touching the environment; the second sets the four
// locale variables and checks which one the result comes from. The last test checks the list of
// permitted names itself, and the mapping test ties the two together by requiring each result to
// be on that list.
struct LocaleCase {
    const char* locale;
    const char* language;
};

// Named in test output by its text rather than its bytes.
void PrintTo(const LocaleCase& c, std::ostream* out) {
    *out << c.locale;
}

class LocaleNameTest : public testing::TestWithParam<LocaleCase> {};

TEST_P(LocaleNameTest, GivesTheSystemLanguage) {
    EXPECT_EQ(device::LanguageNameOfLocale(GetParam().locale), GetParam().language);
    EXPECT_TRUE(device::IsSystemLanguageName(GetParam().language));
}

// The region matters only for Chinese: CN and SG give Simplified, TW and HK Traditional, and a
// bare zh plain Chinese. Elsewhere pt_BR and pt_PT give the same name, and whatever follows a dot
// or @ is ignored. Case is ignored too, as RU_ru shows.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocaleNameTest,
    testing::Values(
        LocaleCase{"ru_RU.UTF-8", "Russian"}, LocaleCase{"en_US.UTF-8", "English"},
        LocaleCase{"en_GB", "English"}, LocaleCase{"pt_BR", "Portuguese"},
        LocaleCase{"pt_PT.utf8", "Portuguese"}, LocaleCase{"vi_VN", "Vietnamese"},
        LocaleCase{"de_DE@euro", "German"}, LocaleCase{"fr", "French"}, LocaleCase{"ja_JP.eucJP", "Japanese"},
        LocaleCase{"ko_KR", "Korean"}, LocaleCase{"ar_SA", "Arabic"}, LocaleCase{"es_MX", "Spanish"},
        LocaleCase{"ca_ES", "Catalan"}, LocaleCase{"bg_BG", "Bulgarian"}, LocaleCase{"el_GR", "Greek"},
        LocaleCase{"he_IL", "Hebrew"}, LocaleCase{"nb_NO", "Norwegian"}, LocaleCase{"nn_NO", "Norwegian"},
        LocaleCase{"sr_RS@latin", "SerboCroatian"}, LocaleCase{"hr_HR", "SerboCroatian"},
        LocaleCase{"fo_FO", "Faroese"}, LocaleCase{"eu_ES", "Basque"},
        LocaleCase{"zh_CN.UTF-8", "ChineseSimplified"}, LocaleCase{"zh_SG", "ChineseSimplified"},
        LocaleCase{"zh_TW", "ChineseTraditional"}, LocaleCase{"zh_HK.UTF-8", "ChineseTraditional"},
        LocaleCase{"zh-Hant-TW", "ChineseTraditional"}, LocaleCase{"zh-Hans", "ChineseSimplified"},
        LocaleCase{"zh", "Chinese"}, LocaleCase{"RU_ru", "Russian"},
        LocaleCase{"ru_RU:en_US:en", "Russian"},  // a LANGUAGE list
        LocaleCase{"C", "Unknown"}, LocaleCase{"C.UTF-8", "Unknown"}, LocaleCase{"POSIX", "Unknown"},
        LocaleCase{"", "Unknown"}, LocaleCase{"xx_YY", "Unknown"}, LocaleCase{"gd_GB", "Unknown"},
        LocaleCase{"_US", "Unknown"}));

// The four variables from a test case, nullptr for unset.
struct EnvironmentCase {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    // Consulted last, and it may hold a colon-separated list whose first entry counts: vi:en gives
    // Vietnamese.
    const char* language;
    const char* expected;
};

// Named in test output by its text rather than its bytes.
void PrintTo(const EnvironmentCase& c, std::ostream* out) {
    *out << c.expected;
}

class SystemLanguageEnvTest : public testing::TestWithParam<EnvironmentCase> {};

TEST_P(SystemLanguageEnvTest, TakesTheFirstVariableThatIsSet) {
    const EnvironmentCase& c = GetParam();
    // All four variables are set or removed for every case, so the locale of the machine running
    // the tests can't leak in. The objects must live until the check below; each restores its old
    // value afterwards.
    ScopedEnv lcAll("LC_ALL", c.lcAll);
    ScopedEnv lcMessages("LC_MESSAGES", c.lcMessages);
    ScopedEnv lang("LANG", c.lang);
    ScopedEnv language("LANGUAGE", c.language);
    EXPECT_EQ(device::SystemLanguageName(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SystemLanguageEnvTest,
    testing::Values(EnvironmentCase{nullptr, nullptr, nullptr, nullptr, "Unknown"},
                    EnvironmentCase{"ru_RU.UTF-8", "de_DE", "fr_FR", "ja", "Russian"},
                    EnvironmentCase{nullptr, "de_DE", "fr_FR", "ja", "German"},
                    EnvironmentCase{"", "", "fr_FR.UTF-8", "ja", "French"},  // empty counts as unset
                    EnvironmentCase{nullptr, nullptr, nullptr, "vi:en", "Vietnamese"},
                    EnvironmentCase{"C", nullptr, "ru_RU", nullptr, "Unknown"}));  // C wins: no fall-through

TEST(SystemLanguageNames, HoldEveryNameOnceWithUnknownLast) {
    const auto& names = device::SystemLanguageNames();
    // A set drops duplicates, so equal sizes mean that no name is repeated.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    // The count includes Unknown, so it stands for 42 languages and must change when one is added.
    EXPECT_EQ(names.size(), 43u);
    EXPECT_EQ(names.back(), "Unknown");
    for (const char* name :
         {"Russian", "ChineseSimplified", "ChineseTraditional", "SerboCroatian", "Unknown"}) {
        EXPECT_TRUE(device::IsSystemLanguageName(name)) << name;
    }
    // Names must match exactly, including case, spaces and hyphens. The empty string is refused
    // here although the mapping turns an empty locale into Unknown.
    for (const char* name : {"russian", "Simplified Chinese", "Serbo-Croatian", "", "Klingon"}) {
        EXPECT_FALSE(device::IsSystemLanguageName(name)) << name;
    }
}

}  // namespace
