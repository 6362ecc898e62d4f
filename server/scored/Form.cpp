/*
 * Decodes url-encoded request bodies into an ordered list of fields and turns raw field text into
 * checked values. Form::Parse splits the body and decodes each half through DecodeComponent;
 * lookups then search the list. IntField and TableField build on Get, TrimField and the strict
 * parsers, while CleanText prepares free text for storage. Bad input is reported through an empty
 * optional or false, not an exception.
 */
#include "scored/Form.h"

#include <limits>

namespace scored {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsTrimmed(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\0' || c == '\v';
}

// Takes an unsigned char because a plain char may be signed, and the bytes of a UTF-8 letter would
// then be negative and count as controls.
bool IsControlOrSeparator(unsigned char c) {
    return c < 0x20 || c == 0x7F || c == ';';
}

}  // namespace

// One pass, and decoded bytes are not looked at again: "%2541" becomes "%41", not "A". An escape
// needs both digits inside the text, so "100%" and "%4" stay as they are, while "%00" does produce
// a NUL byte.
std::string DecodeComponent(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
                   HexValue(text[i + 2]) >= 0) {
            out += char(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

std::optional<Form> Form::Parse(std::string_view body, std::size_t maxFields, std::string* error) {
    Form form;
    while (!body.empty()) {
        const std::size_t amp = body.find('&');
        const std::string_view pair = body.substr(0, amp);
        body = amp == std::string_view::npos ? std::string_view() : body.substr(amp + 1);
        if (pair.empty()) continue;
        const std::size_t eq = pair.find('=');
        // Split first, decoded after, so an escaped '&' or '=' is data and not a separator. Only
        // the first '=' counts: "a=b=c" gives a the value "b=c". Without one the whole pair is the
        // name and the value is empty.
        std::string name = DecodeComponent(pair.substr(0, eq));
        if (name.empty()) continue;
        // Tested before adding, so exactly maxFields fields pass and one more rejects the whole
        // form. Empty pairs and nameless ones were skipped above and do not count.
        if (form.fields_.size() == maxFields) {
            if (error) *error = "more than " + std::to_string(maxFields) + " form fields";
            return std::nullopt;
        }
        std::string value =
            eq == std::string_view::npos ? std::string() : DecodeComponent(pair.substr(eq + 1));
        form.fields_.push_back({std::move(name), std::move(value)});
    }
    return form;
}

// Searches from the back, so "a=1&a=2" gives "2". The view points into this form and must not
// outlive it. Has tells an absent field from an empty one.
std::string_view Form::Get(std::string_view name) const {
    for (auto it = fields_.rbegin(); it != fields_.rend(); ++it)
        if (it->name == name) return it->value;
    return {};
}

bool Form::Has(std::string_view name) const {
    for (const auto& f : fields_)
        if (f.name == name) return true;
    return false;
}

std::string_view TrimField(std::string_view text) {
    while (!text.empty() && IsTrimmed(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsTrimmed(text.back()))
        text.remove_suffix(1);
    return text;
}

bool IsValidUtf8(std::string_view text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t len;
        std::uint32_t cp;
        // 0xC0 and 0xC1 are left out because they could only start overlong forms.
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + len > n) return false;
        for (std::size_t k = 1; k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF are not text.
        if ((len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += len;
    }
    return true;
}

std::string CleanText(std::string_view text, std::size_t maxChars) {
    std::string kept;
    kept.reserve(text.size());
    for (char c : text)
        if (!IsControlOrSeparator(static_cast<unsigned char>(c))) kept += c;
    // Checked after the filter, because dropping a byte can change what its neighbours form; the
    // test must see the text that will be kept.
    if (!IsValidUtf8(kept)) {
        std::string ascii;
        for (char c : kept)
            if (static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) <= 0x7E) ascii += c;
        kept = std::move(ascii);
    }
    // Cut after maxChars characters: count the bytes that start one.
    std::size_t chars = 0, end = 0;
    for (; end < kept.size(); ++end) {
        // Continuation bytes do not count, and the loop stops only where a character starts, so
        // none is cut in half: two characters of "héllo" are three bytes.
        if ((static_cast<unsigned char>(kept[end]) & 0xC0) != 0x80) {
            if (chars == maxChars) break;
            ++chars;
        }
    }
    kept.resize(end);
    // Trimmed last because the cut can leave a space at the end. Leading spaces therefore use up
    // part of maxChars.
    return std::string(TrimField(kept));
}

std::optional<std::int64_t> ParseDecimal(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    // Zero is the one number that may start with '0'; the sign is already gone, so "-0" is 0 while
    // "007" fails below.
    if (text == "0") return 0;
    if (text.front() < '1' || text.front() > '9') return std::nullopt;
    // Accumulate downwards so that the most negative value fits too.
    std::int64_t value = 0;
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const int digit = c - '0';
        // Asks before multiplying whether the next step would pass kMin, as signed overflow is
        // undefined. At -922337203685477580 a digit 8 still fits and gives kMin exactly; a 9 is
        // refused.
        if (value < (kMin + digit) / 10) return std::nullopt;
        value = value * 10 - digit;
    }
    if (!negative) {
        // kMin has no positive counterpart in 64 bits, so 9223372036854775808 is valid only with a
        // minus.
        if (value == kMin) return std::nullopt;
        value = -value;
    }
    return value;
}

std::optional<std::int64_t> IntField(const Form& form, std::string_view name, std::int64_t fallback) {
    const std::string_view text = TrimField(form.Get(name));
    if (text.empty()) return fallback;
    return ParseDecimal(text);
}

bool IsTableName(std::string_view table) {
    if (table.empty() || table.size() > 32) return false;
    for (char c : table) {
        const bool ok =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return false;
    }
    return true;
}

// Returns a copy, so the name can outlive the form. An absent field reads as empty and fails the
// name check.
std::optional<std::string> TableField(const Form& form) {
    const std::string_view table = TrimField(form.Get("table"));
    if (!IsTableName(table)) return std::nullopt;
    return std::string(table);
}

}  // namespace scored
