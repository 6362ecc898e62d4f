/*
 * Turns delimited text into strings that own their characters, and back.
 */
#include "core/ListText.h"

#include "platform/engine/TextScan.h"

std::vector<std::string> ListText::Split(std::string_view text, char separator) {
    const std::vector<std::string_view> parts = engine::scan::Split(text, separator);
    return {parts.begin(), parts.end()};
}

// No entries and one empty entry both give "", which Split reads as one entry.
std::string ListText::Join(const std::vector<std::string>& entries, char separator) {
    std::string text;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i > 0) text += separator;
        text += entries[i];
    }
    return text;
}
