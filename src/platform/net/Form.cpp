// The urlencoded form text. Names and values come from the player (a name typed on the social
// network) and from the server, so every byte that means something in the form text is escaped.
#include "platform/net/Form.h"

namespace net {
namespace {

bool StaysAsIs(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '*' ||
           c == '-' || c == '.' || c == '_';
}

}  // namespace

std::string FormEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (StaysAsIs(c)) {
            out += ch;
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string EncodeForm(const Form& form) {
    std::string out;
    for (const FormField& field : form) {
        if (!out.empty()) out += '&';
        out += FormEncode(field.name);
        out += '=';
        out += FormEncode(field.value);
    }
    return out;
}

}  // namespace net
