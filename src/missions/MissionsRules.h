// The game's side of the two daily strings: what the reward kinds are, how coins are rounded,
// and the readers bound to the models the game has (Modules::listMissions, listChallenge).
#pragma once

#include <optional>
#include <string_view>

#include "missions/MissionStrings.h"

namespace missions {

// Coins, keys, hoverboards, head starts, score boosters.
inline constexpr std::size_t kRewardKinds = 5;

// Coins are paid in whole hundreds, at least one hundred; half a hundred goes to the even one.
int RoundCoinReward(int amount);

// A mission string whose kind has a collectible in Modules::listMissions.
std::optional<MissionOffer> ReadMissionsInGame(std::string_view text);
// A challenge string whose every letter has a model in Modules::listChallenge.
std::optional<ChallengeOffer> ReadChallengeInGame(std::string_view text);

}  // namespace missions
