// The models laid on the track for the daily mission and the challenge word: one collectible per
// mission kind, each with its own shape and colour and a matching icon for the dialog and the
// in-run panel, and one letter pickup per capital A to Z, built from blocks so that it reads at
// speed from any side it spins to.
#pragma once

#include <vector>

#include "core/GameEnums.h"

namespace content {

// Star, gem, heart, cup, crown: the mission kinds 0 to 4 in this order.
inline constexpr int kMissionKinds = 5;

std::vector<ListMissionsClass> BuildMissionCollectibles();
// The letters A to Z, each its own template.
std::vector<ListChallengeClass> BuildLetterModels();

}  // namespace content
