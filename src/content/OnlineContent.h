// The online features' part of the main scene: the leaderboard page, the two-player race's
// dialogs and connection, and the social network's dialogs and controller.
#pragma once

#include "platform/engine/GameObject.h"

namespace content {

struct OnlineDialogs {
    engine::GameObject* findOpponentsBox = nullptr;    // MessageFindOpponent
    engine::GameObject* networkBox = nullptr;          // MessageNetwork
    engine::GameObject* roomBox = nullptr;             // MessageRoom
    engine::GameObject* shareFBBox = nullptr;          // MessageShareFB
    engine::GameObject* inviteFBBox = nullptr;         // MessageInviteFB
    engine::GameObject* networkManager = nullptr;      // NetworkMagnager
    engine::GameObject* facebookController = nullptr;  // FacebookController
};

// The dialogs under `canvas`, hidden, and the two controllers beside them.
OnlineDialogs BuildOnlineDialogs(engine::GameObject* canvas);

// The leaderboard page root "ContainAchievement", hidden, with PageAchievement on its camera.
engine::GameObject* BuildLeaderboardPage();

}  // namespace content
