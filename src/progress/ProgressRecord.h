// The player's progress as the score server keeps it: the plain values of the saved record
// (stock, upgrades, unlocks, the character and board in use, the settings), its text form,
// the bounds every value must keep, and the merge of two copies changed apart.
//
// The text is one "name=value" line a field, every field once, in the order of the table in
// ProgressRecord.cpp; lists are codes joined by ";". The game and the server read it with the
// same reader, so neither believes a size, a number or a code the other did not check.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace progress {

struct Record {
    // Stock: earned and spent.
    std::int64_t coin = 0, key = 0, skis = 5, headStart = 3, scoreBooster = 0;
    // Counts that only grow.
    std::int64_t bestScore = 100;
    std::int64_t levelRocket = 0, levelPower = 0, levelMagnet = 0, levelXPoint = 0, levelCable = 0,
                 levelSkis = 0;
    // Unlocks, in the order they were made.
    std::vector<std::string> heroUnlock{"001"}, skisUnlock{"001"};
    // Choices.
    std::string heroUse = "001", skisUse = "001";
    // Settings.
    std::string language = "EN";
    std::int64_t volumeBG = 1, volumeAT = 1, reducedEffect = 0, sensitivity = 60, countryEnemy = 1,
                 curvedWorld = 1;

    bool operator==(const Record&) const = default;
};

// The record of a fresh installation: the common start of any two copies that never met.
inline Record Fresh() {
    return {};
}

// The largest text Parse accepts.
inline constexpr std::size_t kMaxRecordText = 4096;
inline constexpr std::int64_t kMaxStock = 2'000'000'000;
inline constexpr std::int64_t kMaxBestScore = 10'000'000;
inline constexpr std::int64_t kMaxLevel = 100;
inline constexpr std::size_t kMaxUnlocks = 64;
inline constexpr std::size_t kMaxCode = 8;

std::string ToText(const Record& record);
// Nullopt, with the reason, for anything but a whole, well-formed record within bounds.
std::optional<Record> Parse(std::string_view text, std::string* error = nullptr);

// Two copies changed apart since `base`, the last version both had:
//   stock     base + what each side gained or lost since base, never below zero, nor above the cap
//   growing   the larger
//   unlocks   the union: `mine` in its order, then what only `theirs` has
//   choices and settings: a side that left the field as base had it takes the other's change;
//             when both changed it, `mine`, which goes to the server after `theirs`
// A character or board in use is always one the merged unlocks hold.
Record Merge(const Record& base, const Record& mine, const Record& theirs);

// Recovery codes: 20 characters of the alphabet below (5 bits each, 100 bits), shown and typed
// in groups of four joined by '-'.
inline constexpr std::string_view kCodeAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
inline constexpr std::size_t kCodeLength = 20;

// The code in its plain form (20 characters, upper case) from what a player typed: case,
// spaces and dashes do not matter, and the letters I, L and O read as 1, 1 and 0. Nullopt
// when it is not a code.
std::optional<std::string> NormalizeCode(std::string_view typed);
// "ABCD-EFGH-..." of a plain code.
std::string GroupedCode(std::string_view code);

}  // namespace progress
