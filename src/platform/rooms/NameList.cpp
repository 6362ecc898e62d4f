/*
 * Turns a list of names into one ";"-joined string and back, with a backslash escaping the
 * separator.
 */
#include "platform/rooms/NameList.h"

namespace rooms {

std::string JoinNameList(const std::vector<std::string>& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) out += ';';
        for (char c : names[i]) {
            if (c == ';' || c == '\\') out += '\\';
            out += c;
        }
    }
    return out;
}

std::vector<std::string> SplitNameList(std::string_view text) {
    std::vector<std::string> names(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Takes the next character literally, so A\;B;C gives "A;B" and "C"; a backslash that ends
        // the text stays as itself.
        if (c == '\\' && i + 1 < text.size()) {
            names.back() += text[++i];
        } else if (c == ';') {
            names.emplace_back();
        } else {
            names.back() += c;
        }
    }
    return names;
}

}  // namespace rooms
