#include "core/ListText.h"

std::vector<std::string> ListText::Split(std::string_view text, char separator) {
    std::vector<std::string> entries;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            entries.emplace_back(text.substr(start));
            return entries;
        }
        entries.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
}

std::string ListText::Join(const std::vector<std::string>& entries, char separator) {
    std::string text;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i > 0) text += separator;
        text += entries[i];
    }
    return text;
}
