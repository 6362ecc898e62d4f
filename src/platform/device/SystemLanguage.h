// The device's system language, named as the engine's system-language list names it
// ("Russian", "ChineseSimplified", "Unknown"), read from the POSIX locale environment.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace device {

// From the first of LC_ALL, LC_MESSAGES, LANG and LANGUAGE that is set and not empty.
// Unset, "C", "POSIX" or a language not in the list give "Unknown".
std::string SystemLanguageName();

// The language of one locale name: "ru_RU.UTF-8" gives "Russian", "zh_TW" gives
// "ChineseTraditional", "pt_BR" gives "Portuguese". A colon-separated LANGUAGE list is read
// by its first entry.
std::string LanguageNameOfLocale(std::string_view locale);

// Every name, "Unknown" last; for checking --device-lang.
const std::vector<std::string>& SystemLanguageNames();
bool IsSystemLanguageName(std::string_view name);

}  // namespace device
