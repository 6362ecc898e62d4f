// Until the main page drives the world between runs, the main scene shows the track streaming
// past a fixed camera: at start it lays the world out at the saved resume point and lets it run.
// The main page's own reset takes this over when it arrives.
#pragma once

#include "platform/engine/Behaviour.h"

class TerrainController;

namespace content {

class WorldPreview : public engine::BehaviourT<WorldPreview> {
public:
    engine::Ref<TerrainController> terrain;
    engine::Ref<engine::GameObject> backdrop;

    void Start() override;
};

// The distant skyline shown behind ordinary scenes (hidden on the bonus road).
engine::GameObject* BuildFakeCity();

}  // namespace content
