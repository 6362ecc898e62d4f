// The online features' part of the main scene: the leaderboard page and the social network's
// dialogs and controller (the two-player race has its own part, content/RaceContent.h).
#pragma once

#include "platform/engine/GameObject.h"

namespace content {

struct OnlineDialogs {
    engine::GameObject* shareFBBox = nullptr;          // MessageShareFB
    engine::GameObject* inviteFBBox = nullptr;         // MessageInviteFB
    engine::GameObject* facebookController = nullptr;  // FacebookController
};

// The dialogs under `canvas`, hidden, and the controller beside them.
OnlineDialogs BuildOnlineDialogs(engine::GameObject* canvas);

// The leaderboard page root "ContainAchievement", hidden, with PageAchievement on its camera.
engine::GameObject* BuildLeaderboardPage();

}  // namespace content
