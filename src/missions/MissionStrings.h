// The readers of the two strings the score server publishes each day, the mission
// ("x;y;kind;count;rewardKind;amount") and the challenge word ("x;y;WORD;rewardKind;low,high").
// A string is taken only when every field is what the game can act on: numbers of plain digits
// that fit an int, a mission kind and a reward kind the game has pictures and models for, a
// count of at least one, a word whose every letter has a model on the track and a reward range
// whose upper bound is not below the lower. Anything else reads as no mission (no challenge),
// so nothing later indexes a list with the server's numbers unchecked.
//
// Standard library only: the fuzz targets compile it in on its own.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace missions {

struct MissionOffer {
    int kind = 0;          // index of the collectible kind
    int count = 0;         // collectibles to touch in one run, at least 1
    int rewardKind = 0;    // index of the reward kind
    int rewardAmount = 0;  // as the server sent it, before any rounding
};

struct ChallengeOffer {
    std::vector<std::string> letters;  // the word, one letter (code point) an entry
    int rewardKind = 0;
    int rewardLow = 0;  // the amount is drawn from [rewardLow, rewardHigh), rewardLow when equal
    int rewardHigh = 0;
};

// `missionKinds` and `rewardKinds` are the sizes of the lists the numbers index.
std::optional<MissionOffer> ReadMissions(std::string_view text, std::size_t missionKinds,
                                         std::size_t rewardKinds);

// `hasModel` says whether a letter can be laid on the track.
std::optional<ChallengeOffer> ReadChallenge(std::string_view text, std::size_t rewardKinds,
                                            const std::function<bool(std::string_view)>& hasModel);

// The letters of a word, one code point each, so a word with accents splits into its letters
// rather than into bytes.
std::vector<std::string> SplitLetters(std::string_view word);

// Plain decimal digits that fit an int; nothing else (no sign, no space, no empty text).
std::optional<int> ReadCount(std::string_view text);

}  // namespace missions
