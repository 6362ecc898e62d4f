// A form sent by POST: named text fields in the order they are sent, and their
// application/x-www-form-urlencoded text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace net {

struct FormField {
    std::string name;
    std::string value;
    bool operator==(const FormField&) const = default;
};

using Form = std::vector<FormField>;

// One name or value, UTF-8 bytes as they are: letters, digits and "*-._" stay, a space becomes
// "+", every other byte becomes %XX (upper-case hex). Any server's form decoder reads it back.
std::string FormEncode(std::string_view text);

// "name=value&name=value" in the form's order.
std::string EncodeForm(const Form& form);

}  // namespace net
