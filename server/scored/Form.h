// The request form of the score scripts (application/x-www-form-urlencoded) and the text rules
// every field goes through before it is stored or compared.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scored {

struct FormField {
    std::string name;
    std::string value;
};

class Form {
public:
    // Decodes a body; nullopt (with a reason) when it holds more than maxFields pairs. '+' is a
    // space and %XX a byte; a '%' that does not start a valid escape stays as it is, as the
    // clients we replaced treated it.
    static std::optional<Form> Parse(std::string_view body, std::size_t maxFields, std::string* error);

    // The last value given for a name (a repeated field overrides), "" when absent.
    std::string_view Get(std::string_view name) const;
    bool Has(std::string_view name) const;
    const std::vector<FormField>& Fields() const { return fields_; }

private:
    std::vector<FormField> fields_;
};

std::string DecodeComponent(std::string_view text);

// Leading and trailing space, tab, CR, LF, NUL and vertical tab removed.
std::string_view TrimField(std::string_view text);

bool IsValidUtf8(std::string_view text);

// Free text that ends up inside a "name;avatar;score" line: no ';' and no control characters
// (a line feed would split the line), invalid UTF-8 reduced to printable ASCII, cut to
// maxChars characters, trimmed.
std::string CleanText(std::string_view text, std::size_t maxChars);

// A whole decimal integer: an optional sign, no leading zeros, within 64 bits.
std::optional<std::int64_t> ParseDecimal(std::string_view text);

// A form field read as an integer: fallback when the field is empty, nullopt when it is not
// an integer.
std::optional<std::int64_t> IntField(const Form& form, std::string_view name, std::int64_t fallback);

// The "table" field when it is 1 to 32 letters, digits or '_'.
std::optional<std::string> TableField(const Form& form);
// Letters, digits and '_', 1 to 32 of them: the tables the score scripts serve.
bool IsTableName(std::string_view table);

}  // namespace scored
