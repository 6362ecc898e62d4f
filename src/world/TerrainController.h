// The terrain streaming behaviour on the main camera: for now only the resume point that the
// end of a run stores. The terrain feature builds the streaming here.
#pragma once

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

class TerrainController : public engine::BehaviourT<TerrainController> {
public:
    // Codes of the shown segments, ";"-separated, as GetPointRunTerrain last collected them.
    std::string listCodeTerrain;

    // (scene index, segment index, world position, hero height); a negative segment index
    // means the world is on the bonus road and has no resume point. Virtual until the terrain
    // feature lands, so the run lifecycle can be tried on a stand-in.
    virtual engine::Vec4 GetPointRunTerrain();
};
