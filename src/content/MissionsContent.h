// The daily missions' and the daily challenge's dialogs, with their controllers on the main page's
// camera.
#pragma once

#include "platform/engine/GameObject.h"

namespace content {

struct MissionsDialogs {
    engine::GameObject* missionsBox = nullptr;   // MissionsController on the camera
    engine::GameObject* challengeBox = nullptr;  // ChallengeController on the camera
};

// The dialogs under `canvas`, hidden; the two controllers go on `mainCamera`.
MissionsDialogs BuildMissionsDialogs(engine::GameObject* canvas, engine::GameObject& mainCamera);

}  // namespace content
