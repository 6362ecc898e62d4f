// The "list text" of the saved record and of the server strings: entries joined by ";" with
// no trailing separator, read back by splitting at every separator.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class ListText {
public:
    // Every separator splits, so "" gives one empty entry and "a;;b" three entries.
    static std::vector<std::string> Split(std::string_view text, char separator = ';');
    static std::string Join(const std::vector<std::string>& entries, char separator = ';');
};
