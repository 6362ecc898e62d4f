// Turns parsed segments into templates for the terrain pool, and checks the scene sequences
// against the templates that exist.
//
// A template (named after its code) carries TerrainInformation and, in this order:
//   Ground        ground slabs per lane run, or bonus-road tiles (layer "Trel-Terrain")
//   Track         rails, lane lines and kerbs on the ground (looked at, not touched)
//   Walls         side walls beside the outer lanes (BarrierInformation, layer "Trel-Barrier")
//   Roof          a tunnel's ceiling (layer "Trel-Terrain"), when it is a tunnel
//   TunnelInside  its ribs, lamps and the faces around its mouths
//   TwoSide       roadside dressing on both sides (objectTwoSide)
//   Displays      barriers (BarrierController, parts with BarrierInformation) and pickups
//   Insteads      the alternatives that are barriers, pickups or mixed groups
//   CoinDisplays  coin groups: the coins of a lane run
//   CoinInsteads  coin groups that are alternatives
//   Markers       tunnel start and end markers, listed in listObjectChilds
// A pickup carries ItemInformation and a trigger BoxCollider; its first child is its model.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Ref.h"
#include "world/SegmentFile.h"
#include "world/TerrainInformation.h"

namespace audio {
class Clip;
}
namespace engine {
class World;
class GameObject;
}  // namespace engine

namespace segments {

// Where things stand above the ground (y = 0).
constexpr float kPickupHeight = 1.0f;
constexpr float kArcHeight = 3.5f;      // added at the top of an arc of coins
constexpr float kFlightHeight = 20.0f;  // flight height: a floating pickup (1 above it) meets a flying hero
constexpr float kWallX = 8.0f;          // centre of a side wall, just beyond the outer lane's edge

struct SceneCheck {
    std::vector<ListCodeTerrain> listSceneTerrain;  // by scene number; a rejected scene is empty
    std::vector<int> normalScenes;
    std::vector<int> bonusScenes;
    std::vector<std::string> sceneLooks;  // by scene number; empty for a rejected scene
    std::vector<std::string> errors;      // rejected scenes
    std::vector<std::string> warnings;    // alternatives that cannot be found in the scene
};

class SegmentBuilder {
public:
    explicit SegmentBuilder(engine::World& world);

    // The horn of the moving trains; none leaves them silent.
    std::shared_ptr<const audio::Clip> hornClip;

    // A template under the world's template holder.
    engine::GameObject* Build(const SegmentDef& segment);

    // Every code of a scene must name a template; a scene that names a missing code is left
    // out (empty), with a message naming the scene and the code.
    static SceneCheck CheckScenes(const std::vector<SceneDef>& scenes,
                                  const std::vector<engine::Ref<engine::GameObject>>& templates);

    // The layer numbers, named here when the scene has not named them yet.
    static int TerrainLayer();
    static int BarrierLayer();

private:
    engine::World& world_;
};

}  // namespace segments
