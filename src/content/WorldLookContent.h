// The world's look that is not part of a segment: the sky dome around the run camera, with one
// set of colours per scene look, and the curved world's object under the camera with the bounds
// its bend wanders between.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/render/SceneComponents.h"

namespace content {

struct SkyDome {
    engine::GameObject* root = nullptr;
    render::MeshRenderer* renderer = nullptr;
    render::MaterialPtr material;  // carries "_Rotation"
    std::vector<std::string> looks;
    std::vector<render::MeshAssetPtr> meshes;  // parallel to looks

    // The dome's colours for `look` ("city" when the look has none of its own).
    render::MeshAssetPtr MeshFor(const std::string& look) const;
};

// The dome's geometry in the colours of `look`: a gradient from the sky colour at the horizon
// (where the fog meets it) to a deeper shade overhead, with clouds round the horizon.
render::MeshData SkyDomeMesh(const std::string& look);

// A sky dome under `parent` that stays centred on `camera` and turns with RotateSkyBox.
SkyDome BuildSkyDome(engine::GameObject* parent, engine::GameObject* camera,
                     const std::vector<std::string>& looks);

// The curved world under `camera`: the controller of the bend and the CurvedController that
// makes it wander, starting from the menu's bend.
engine::GameObject* BuildCurvedWorld(engine::GameObject& camera);

}  // namespace content
