// The sky, the sun and the backdrop of the scene being run: when the terrain streaming moves to
// another scene (a balloon flight, the end of the bonus road, the return to the menu), the camera
// on this object takes that scene's sky colour (its fog fades into the same colour), its light,
// the sky dome takes that look's gradient and clouds, and the distant backdrop shows the group
// made for that scene's look.
#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/render/SceneComponents.h"

class TerrainController;

class SceneLook : public engine::BehaviourT<SceneLook> {
public:
    struct Look {
        engine::Color sky = engine::Color::White();
        render::DirectionalLight light;
        int backdrop = -1;             // index into `backdrops`; -1 shows none
        render::MeshAssetPtr skyMesh;  // the dome's colours for this look; none keeps the dome as it is
    };
    std::vector<Look> looks;  // by scene number
    std::vector<engine::Ref<engine::GameObject>> backdrops;
    engine::Ref<render::MeshRenderer> skyDome;

    int sceneShown = -1;  // the scene whose look is applied

    // Applies the look of `scene` at once (a scene without a look keeps the current one).
    void Apply(int scene);
    void Awake() override;
    void LateUpdate() override;

private:
    engine::Ref<TerrainController> terrain_;
    std::vector<render::SceneCamera*> cameras_;  // reused by Apply
};
