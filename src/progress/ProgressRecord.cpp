/*
 * Turns a Record into text and back and merges two copies, all driven by the one table kFields, so
 * a field is written, read and merged by the rules of its row. ToText walks the table in order.
 * Parse finds the row for each line, lets ReadField check and store the value, and then insists
 * that every row was met. Merge walks the same table and picks a rule by Kind. The functions for
 * recovery codes stand apart from the table. Nothing here keeps state between calls.
 */
#include "progress/ProgressRecord.h"

#include <algorithm>

namespace progress {

namespace {

// The kind decides how the text is checked and how copies merge. The first three are bounded whole
// numbers, list holds several codes, code and language hold one text. A new kind needs a case in
// both ReadField and Merge.
enum class Kind { stock, grows, setting, list, code, language };

// One line a field: its name in the text, how two copies merge it, and its bounds.
struct Field {
    std::string_view name;
    Kind kind;
    // Each row sets the one pointer that suits its kind and leaves the other two null. ToText
    // tests them for null, but ReadField and Merge go by the kind alone, so a mismatched row would
    // follow a null member pointer.
    std::int64_t Record::*number = nullptr;
    std::vector<std::string> Record::*list = nullptr;
    std::string Record::*text = nullptr;
    std::int64_t min = 0, max = 0;
};

// Row order is the line order of ToText, while Parse takes the lines in any order. Adding or
// renaming a row changes the format: texts without the new name fail as "missing", and a reader
// without the row refuses the line as unknown.
const Field kFields[] = {
    {"coin", Kind::stock, &Record::coin, nullptr, nullptr, 0, kMaxStock},
    {"key", Kind::stock, &Record::key, nullptr, nullptr, 0, kMaxStock},
    {"skis", Kind::stock, &Record::skis, nullptr, nullptr, 0, kMaxStock},
    {"headStart", Kind::stock, &Record::headStart, nullptr, nullptr, 0, kMaxStock},
    {"scoreBooster", Kind::stock, &Record::scoreBooster, nullptr, nullptr, 0, kMaxStock},
    {"bestScore", Kind::grows, &Record::bestScore, nullptr, nullptr, 0, kMaxBestScore},
    {"levelRocket", Kind::grows, &Record::levelRocket, nullptr, nullptr, 0, kMaxLevel},
    {"levelPower", Kind::grows, &Record::levelPower, nullptr, nullptr, 0, kMaxLevel},
    {"levelMagnet", Kind::grows, &Record::levelMagnet, nullptr, nullptr, 0, kMaxLevel},
    {"levelXPoint", Kind::grows, &Record::levelXPoint, nullptr, nullptr, 0, kMaxLevel},
    {"levelCable", Kind::grows, &Record::levelCable, nullptr, nullptr, 0, kMaxLevel},
    {"levelSkis", Kind::grows, &Record::levelSkis, nullptr, nullptr, 0, kMaxLevel},
    {"heroUnlock", Kind::list, nullptr, &Record::heroUnlock},
    {"skisUnlock", Kind::list, nullptr, &Record::skisUnlock},
    {"heroUse", Kind::code, nullptr, nullptr, &Record::heroUse},
    {"skisUse", Kind::code, nullptr, nullptr, &Record::skisUse},
    {"language", Kind::language, nullptr, nullptr, &Record::language},
    {"volumeBG", Kind::setting, &Record::volumeBG, nullptr, nullptr, 0, 1},
    {"volumeAT", Kind::setting, &Record::volumeAT, nullptr, nullptr, 0, 1},
    {"reducedEffect", Kind::setting, &Record::reducedEffect, nullptr, nullptr, 0, 2},
    {"sensitivity", Kind::setting, &Record::sensitivity, nullptr, nullptr, 0, 100},
    {"countryEnemy", Kind::setting, &Record::countryEnemy, nullptr, nullptr, 0, 1},
    {"curvedWorld", Kind::setting, &Record::curvedWorld, nullptr, nullptr, 0, 1},
};

// One to eight ASCII letters or digits. As ';', '=' and line breaks cannot pass, Join and ToText
// need no escaping.
bool IsCodeText(std::string_view code) {
    return !code.empty() && code.size() <= kMaxCode && std::all_of(code.begin(), code.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
}

bool IsLanguage(std::string_view code) {
    return code.size() >= 2 && code.size() <= 3 &&
           std::all_of(code.begin(), code.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// A whole decimal number without sign or leading zeros, and short enough not to overflow.
std::optional<std::int64_t> Number(std::string_view text) {
    // Twelve digits reach 999,999,999,999 at most, which fits 64 bits with room to spare and is
    // above every cap in the table. "0" passes, "007" and "-5" do not.
    if (text.empty() || text.size() > 12 || (text.size() > 1 && text.front() == '0')) return std::nullopt;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::string Join(const std::vector<std::string>& codes) {
    std::string out;
    for (const std::string& c : codes) {
        if (!out.empty()) out += ';';
        out += c;
    }
    return out;
}

bool Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

// Stores the value only after it has passed its check; on a failure that field of r is left as it
// was and the reason goes to error.
bool ReadField(const Field& f, std::string_view value, Record& r, std::string* error) {
    const std::string name(f.name);
    switch (f.kind) {
        case Kind::stock:
        case Kind::grows:
        case Kind::setting: {
            const auto n = Number(value);
            if (!n || *n < f.min || *n > f.max)
                return Fail(error, name + ": want a whole number from " + std::to_string(f.min) + " to " +
                                       std::to_string(f.max));
            r.*f.number = *n;
            return true;
        }
        case Kind::list: {
            std::vector<std::string> codes;
            std::size_t at = 0;
            // The test is <= so that an empty last code is seen as well: for "001;" the first code
            // ends at 3, at becomes 4, equal to the size, and the empty rest is refused. An empty
            // value fails the same way.
            while (at <= value.size()) {
                const std::size_t end = std::min(value.find(';', at), value.size());
                const std::string_view code = value.substr(at, end - at);
                if (!IsCodeText(code))
                    return Fail(error, name + ": a code is empty or not letters and digits");
                // A repeated code is dropped quietly and the first place counts, so the limit
                // below is on different codes.
                if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.emplace_back(code);
                if (codes.size() > kMaxUnlocks) return Fail(error, name + ": too many codes");
                at = end + 1;
            }
            r.*f.list = std::move(codes);
            return true;
        }
        case Kind::code:
            if (!IsCodeText(value)) return Fail(error, name + ": not a code of letters and digits");
            r.*f.text = std::string(value);
            return true;
        case Kind::language:
            if (!IsLanguage(value)) return Fail(error, name + ": not a language code");
            r.*f.text = std::string(value);
            return true;
    }
    return false;
}

void AddMissing(std::vector<std::string>& list, const std::string& code) {
    if (std::find(list.begin(), list.end(), code) == list.end()) list.push_back(code);
}

}  // namespace

// Checks nothing: a number out of bounds or an empty list is written as it stands, and Parse then
// refuses the text.
std::string ToText(const Record& r) {
    std::string out;
    for (const Field& f : kFields) {
        out += f.name;
        out += '=';
        if (f.number) out += std::to_string(r.*f.number);
        if (f.list) out += Join(r.*f.list);
        if (f.text) out += r.*f.text;
        out += '\n';
    }
    return out;
}

std::optional<Record> Parse(std::string_view text, std::string* error) {
    if (text.size() > kMaxRecordText) {
        Fail(error, "the record is longer than " + std::to_string(kMaxRecordText) + " bytes");
        return std::nullopt;
    }
    Record r;
    bool seen[std::size(kFields)] = {};
    std::size_t at = 0;
    while (at < text.size()) {
        // The last line may lack its line break, as the end falls back to the text's size. A blank
        // line in between has no '=' and is refused.
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        const std::size_t eq = line.find('=');
        const std::string_view name = line.substr(0, eq);
        const auto* f = std::find_if(std::begin(kFields), std::end(kFields),
                                     [&](const Field& x) { return x.name == name; });
        // The '=' is tested as well as the name, since a bare "coin" would match a row and leave
        // no value to read.
        if (eq == std::string_view::npos || f == std::end(kFields)) {
            Fail(error, "unknown line \"" + std::string(line.substr(0, 32)) + "\"");
            return std::nullopt;
        }
        const std::size_t index = std::size_t(f - std::begin(kFields));
        if (seen[index]) {
            Fail(error, std::string(name) + ": given twice");
            return std::nullopt;
        }
        seen[index] = true;
        if (!ReadField(*f, line.substr(eq + 1), r, error)) return std::nullopt;
    }
    // Without this an absent field would keep its fresh-installation value, and a text cut off
    // after "coin=5" would pass for a whole record. Here it fails with "key: missing".
    for (std::size_t i = 0; i < std::size(kFields); ++i)
        if (!seen[i]) {
            Fail(error, std::string(kFields[i].name) + ": missing");
            return std::nullopt;
        }
    // A text whose list leaves out the code in use is completed, not refused.
    AddMissing(r.heroUnlock, r.heroUse);
    AddMissing(r.skisUnlock, r.skisUse);
    return r;
}

Record Merge(const Record& base, const Record& mine, const Record& theirs) {
    Record out = mine;
    for (const Field& f : kFields) {
        switch (f.kind) {
            case Kind::stock:
                // The same as base plus both changes: from 100, with 150 here and 80 there, comes
                // 130. With 20 here and 10 there the sum is -70 and is raised to 0. Values within
                // the caps cannot overflow 64 bits.
                out.*f.number = std::clamp(mine.*f.number + theirs.*f.number - base.*f.number, f.min, f.max);
                break;
            case Kind::grows:
                out.*f.number = std::max(mine.*f.number, theirs.*f.number);
                break;
            case Kind::setting:
                // The result started as a copy of `mine`, so only the untouched case needs work:
                // base 60, mine 60, theirs 80 gives 80, but with mine 70 it stays 70.
                if (mine.*f.number == base.*f.number) out.*f.number = theirs.*f.number;
                break;
            case Kind::list: {
                std::vector<std::string> all = mine.*f.list;
                for (const std::string& code : theirs.*f.list)
                    AddMissing(all, code);
                out.*f.list = std::move(all);
                break;
            }
            case Kind::code:
            case Kind::language:
                if (mine.*f.text == base.*f.text) out.*f.text = theirs.*f.text;
                break;
        }
    }
    AddMissing(out.heroUnlock, out.heroUse);
    AddMissing(out.skisUnlock, out.skisUse);
    if (out.heroUnlock.size() > kMaxUnlocks) out.heroUnlock.resize(kMaxUnlocks);
    if (out.skisUnlock.size() > kMaxUnlocks) out.skisUnlock.resize(kMaxUnlocks);
    return out;
}

std::optional<std::string> NormalizeCode(std::string_view typed) {
    if (typed.size() > 64) return std::nullopt;
    std::string code;
    for (char c : typed) {
        if (c == '-' || c == ' ') continue;
        // Upper case comes first, so that a typed i, l or o also meets the replacements below:
        // "il0o" becomes "1100". The letter U is neither replaced nor in the alphabet, so it makes
        // the code invalid.
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        if (c == 'I' || c == 'L') c = '1';
        if (c == 'O') c = '0';
        if (kCodeAlphabet.find(c) == std::string_view::npos) return std::nullopt;
        code += c;
    }
    if (code.size() != kCodeLength) return std::nullopt;
    return code;
}

std::string GroupedCode(std::string_view code) {
    std::string out;
    for (std::size_t i = 0; i < code.size(); ++i) {
        // No dash at the front or the end: 20 characters give five groups and 24 characters in
        // all, which NormalizeCode turns back into the plain code.
        if (i > 0 && i % 4 == 0) out += '-';
        out += code[i];
    }
    return out;
}

}  // namespace progress
