// The two-player race's part of the main scene: the find-opponent dialog, the room browser and
// lobby, the race banner with the opponent's live view, the result notice, screen and dialog,
// and the connection to the room service with its live-view carriers and render camera.
#pragma once

#include "platform/engine/GameObject.h"

namespace content {

struct RaceParts {
    engine::GameObject* findOpponentsBox = nullptr;        // MessageFindOpponent
    engine::GameObject* networkBox = nullptr;              // MessageNetwork
    engine::GameObject* roomBox = nullptr;                 // MessageRoom
    engine::GameObject* resultOnlineBox = nullptr;         // MessageResultOnline
    engine::GameObject* panelTextEffectWinLose = nullptr;  // the YOU WIN / YOU LOSE notice
    engine::GameObject* parentResultOnline = nullptr;      // ColorBGWinLose, the pose model's place
    engine::GameObject* networkManager = nullptr;          // NetworkMagnager
};

// The opponent's panel of the run interface (RunEffectViewEnemy on it), hidden, under `run`.
engine::GameObject* BuildRaceBanner(engine::GameObject* run);

// The dialogs under `dialogs`, the notice under `pageRoot`, the result screen and the render
// camera under `mainCamera`; the banner shows the live view.
RaceParts BuildRace(engine::GameObject* dialogs, engine::GameObject* pageRoot, engine::GameObject& mainCamera,
                    engine::GameObject* banner);

}  // namespace content
