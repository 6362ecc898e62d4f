/*
 * Turns the separated text of a daily string into a checked offer, or into nothing at the first
 * field that fails. Fields cuts the text into views, ReadCount and IndexBelow vet the numbers, and
 * SplitLetters breaks up the word. Both readers check the number of fields before indexing them
 * and leave the first two unread. The views point into the caller's text, while an offer holds
 * only copies and may outlive it.
 */
#include "missions/MissionStrings.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace missions {

namespace {

// Empty fields are kept: "a;;b" gives three, and an empty text gives one empty field. A trailing
// separator therefore adds a field, which the readers' exact size checks refuse.
std::vector<std::string_view> Fields(std::string_view text, char separator) {
    std::vector<std::string_view> fields;
    for (;;) {
        const std::size_t at = text.find(separator);
        fields.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return fields;
        text.remove_prefix(at + 1);
    }
}

bool IndexBelow(int value, std::size_t size) {
    return value >= 0 && std::size_t(value) < size;
}

}  // namespace

std::optional<int> ReadCount(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // Tested after each digit, so the 64-bit value stays below about ten times INT_MAX and
        // cannot overflow: 2147483648 is refused at its last digit.
        if (value > INT_MAX) return std::nullopt;
    }
    return int(value);
}

std::vector<std::string> SplitLetters(std::string_view word) {
    std::vector<std::string> letters;
    std::size_t i = 0;
    while (i < word.size()) {
        const auto lead = static_cast<unsigned char>(word[i]);
        // The lead byte's high bits give the UTF-8 length: 0xC3 >> 5 is 0x6, so two bytes. A byte
        // that leads nothing counts as one, so the loop still moves forward.
        std::size_t length = lead < 0x80           ? 1
                             : (lead >> 5) == 0x6  ? 2
                             : (lead >> 4) == 0xE  ? 3
                             : (lead >> 3) == 0x1E ? 4
                                                   : 1;
        length = std::min(length, word.size() - i);
        letters.emplace_back(word.substr(i, length));
        i += length;
    }
    return letters;
}

std::optional<MissionOffer> ReadMissions(std::string_view text, std::size_t missionKinds,
                                         std::size_t rewardKinds) {
    const std::vector<std::string_view> f = Fields(text, ';');
    if (f.size() != 6) return std::nullopt;
    const auto kind = ReadCount(f[2]), count = ReadCount(f[3]), reward = ReadCount(f[4]),
               amount = ReadCount(f[5]);
    if (!kind || !count || !reward || !amount) return std::nullopt;
    if (!IndexBelow(*kind, missionKinds) || !IndexBelow(*reward, rewardKinds)) return std::nullopt;
    // A count of nothing could never be reached: the first collectible already passes it.
    if (*count < 1) return std::nullopt;
    return MissionOffer{*kind, *count, *reward, *amount};
}

std::optional<ChallengeOffer> ReadChallenge(std::string_view text, std::size_t rewardKinds,
                                            const std::function<bool(std::string_view)>& hasModel) {
    const std::vector<std::string_view> f = Fields(text, ';');
    if (f.size() != 5 || f[2].empty()) return std::nullopt;
    ChallengeOffer offer;
    offer.letters = SplitLetters(f[2]);
    // A letter the track cannot show would leave the word impossible to finish.
    for (const std::string& letter : offer.letters)
        if (!hasModel || !hasModel(letter)) return std::nullopt;
    const auto reward = ReadCount(f[3]);
    if (!reward || !IndexBelow(*reward, rewardKinds)) return std::nullopt;
    const std::vector<std::string_view> range = Fields(f[4], ',');
    if (range.size() != 2) return std::nullopt;
    const auto low = ReadCount(range[0]), high = ReadCount(range[1]);
    // Equal bounds pass as a fixed amount: "100,100" is taken, "200,100" is not.
    if (!low || !high || *high < *low) return std::nullopt;
    offer.rewardKind = *reward;
    offer.rewardLow = *low;
    offer.rewardHigh = *high;
    return offer;
}

}  // namespace missions
