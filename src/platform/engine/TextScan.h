// The one text scanner of every reader of text (console commands, options, segment files,
// replays, the Modules field table): whole numbers with range checks, floats that refuse
// infinities and NaN unless told otherwise, words, trimming and splitting. Every number reader
// is strict: the whole text must be the number, with no leading '+' or white space, and in the
// C locale's form whatever the system locale is.
//
// Header-only on the standard library alone, so that the segment file reader (and its fuzz
// target) can use it without the engine.
#pragma once

#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace engine::scan {

inline constexpr std::string_view whiteSpace = " \t\r\n\f\v";

// A whole number in decimal ('-' allowed for signed types); nothing when the text is empty,
// holds anything else, or does not fit T.
template <std::integral T>
std::optional<T> Whole(std::string_view text) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The same, and nothing when the number is outside [min, max].
template <std::integral T>
std::optional<T> Whole(std::string_view text, T min, T max) {
    const std::optional<T> value = Whole<T>(text);
    if (!value || *value < min || *value > max) return std::nullopt;
    return value;
}

enum class NonFinite { refuse, accept };

// A decimal or exponent form ("0.5", "-3", "1e3"); "inf" and "nan" read only when accepted.
template <std::floating_point T>
std::optional<T> Real(std::string_view text, NonFinite nonFinite = NonFinite::refuse) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (nonFinite == NonFinite::refuse && !std::isfinite(value)) return std::nullopt;
    return value;
}

// Whole() for integer types, Real() (finite only) for floating-point ones.
template <class T>
requires std::integral<T> || std::floating_point<T> std::optional<T> Number(std::string_view text) {
    if constexpr (std::integral<T>)
        return Whole<T>(text);
    else
        return Real<T>(text);
}

inline std::string_view Trim(std::string_view text, std::string_view characters = whiteSpace) {
    const std::size_t first = text.find_first_not_of(characters);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(characters) - first + 1);
}

// Takes the first word off `rest`: separators before it are skipped, and `rest` keeps what
// follows the one separator after it (so "set name  a b" leaves " a b" for the value).
inline std::string_view NextWord(std::string_view& rest, std::string_view separators = " ") {
    const std::size_t start = rest.find_first_not_of(separators);
    if (start == std::string_view::npos) {
        rest = {};
        return {};
    }
    rest.remove_prefix(start);
    const std::size_t end = rest.find_first_of(separators);
    const std::string_view word = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    return word;
}

// The words of a line, however many separators stand between them.
inline std::vector<std::string_view> Words(std::string_view line, std::string_view separators = whiteSpace) {
    std::vector<std::string_view> words;
    while (!line.empty()) {
        const std::string_view word = NextWord(line, separators);
        if (!word.empty()) words.push_back(word);
    }
    return words;
}

// Every separator splits, so "" gives one empty part and "a;;b" three parts.
inline std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    while (true) {
        const std::size_t end = text.find(separator);
        parts.push_back(text.substr(0, end));
        if (end == std::string_view::npos) return parts;
        text.remove_prefix(end + 1);
    }
}

// A text as one word of a line-based file: every byte that is not a printable ASCII character
// other than '%' is written as %XX, and the empty text as a lone "%".
inline std::string EscapeWord(std::string_view text) {
    std::string out;
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u > ' ' && u < 127 && c != '%') {
            out += c;
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", unsigned(u));
            out += hex;
        }
    }
    return out.empty() ? std::string("%") : out;
}

// EscapeWord's text back; nothing when a '%' is not followed by two hexadecimal digits.
inline std::optional<std::string> UnescapeWord(std::string_view text) {
    if (text == "%") return std::string();
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size()) return std::nullopt;
        unsigned value = 0;
        auto [p, ec] = std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16);
        if (ec != std::errc() || p != text.data() + i + 3) return std::nullopt;
        out += char(value);
        i += 2;
    }
    return out;
}

}  // namespace engine::scan
