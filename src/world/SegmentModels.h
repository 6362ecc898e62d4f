// The low-poly models of the segments, built in code once and shared: one mesh per kind of
// thing, one material per look, and the colours of each look (objects take them as tints).
#pragma once

#include <string_view>

#include "platform/engine/Math.h"
#include "platform/render/SceneComponents.h"

namespace segments {

// The tunnel's inside: the opening between its walls, the underside of its ceiling (high enough
// that the following camera stays under it through a jump, low enough that it sees the ceiling
// a few rows ahead) and the top of the face around its mouths (low enough that a flight at 20
// passes over it).
constexpr float kTunnelOpenWidth = 15.0f;
constexpr float kTunnelCeiling = 14.0f;
constexpr float kPortalTop = 19.5f;

enum class ModelKind {
    // Unit boxes, scaled by their objects.
    ground,
    tile,
    wall,
    roof,
    // Barriers, at their true size.
    trainCar,
    movingCar,
    lowBarrier,
    highBarrier,
    slowBarrier,
    barricade,
    ramp,
    light,
    // Pickups.
    coin,
    key,
    sneaker,
    magnet,
    jetpack,
    trampoline,
    xpoint,
    hoverboard,
    scoreBooster,
    headStart,
    mysteryBox,
    hoverbike,
    balloon,
    gate,
    roadBonus,
    boxBonus,
    // Roadside dressing, unit-sized footprints scaled by their objects.
    building,
    crane,
    container,
    rock,
    cactus,
    cloud,
    firTree,
    shed,
    lampPost,
    // Lit parts drawn full-bright with the glow material: windows at night, neon, tunnel lamps.
    nightWindows,
    neonSign,
    tunnelLamp,
    // The track and the tunnel, at their true size.
    kerb,       // a unit box with a painted edge, scaled along the segment
    laneLine,   // a dashed line between two lanes, one row long
    portal,     // the face of a tunnel mouth, around an opening the width of the track
    tunnelRib,  // a concrete rib across the tunnel's walls and ceiling
    count,
};

// The colours of one look.
struct LookPalette {
    engine::Color ground, groundAlt, wall, train, trainAlt, barrier, dressingA, dressingB, roof;
};

// What the world around the track looks like in one look: the sky (also the fog), the sun and
// the shade, and the distant backdrop's colour.
struct LookSky {
    engine::Color sky, light, ambient, backdrop;
};

class SegmentModels {
public:
    static render::MeshAssetPtr Mesh(ModelKind kind);
    static render::MaterialPtr MaterialFor(std::string_view look);
    // Lamps, glowing pickups: full-bright, shared by every look.
    static render::MaterialPtr GlowMaterial();
    // A traffic light's lit lamp: 'r' red, 'g' green, 'y' yellow; full-bright, shared.
    static render::MaterialPtr LampMaterial(char colour);
    // The traffic light beside the road (pole, arm and the dark head over the side wall, its
    // lamp facing the player 7.6 units up and 2.6 units towards the track) and its lamp.
    static render::MeshAssetPtr TrafficLight();
    static render::MeshAssetPtr TrafficLamp();
    // A wind pump's tower (its hub 7 units up, facing the player) and its rotor, which turns
    // about its own z axis.
    static render::MeshAssetPtr WindTower();
    static render::MeshAssetPtr WindRotor();
    static const LookPalette& Palette(std::string_view look);
    static const LookSky& Sky(std::string_view look);
    // One row of track for a lane (ballast bed, sleepers and rails; planks on the quay), in the
    // colours of the look, so every look's rails cost one draw call.
    static render::MeshAssetPtr Track(std::string_view look);
    // The material the track is drawn with: the look's, with the track's picture.
    static render::MaterialPtr TrackMaterial(std::string_view look);
    // The data of a shared model, for merging into a segment's own mesh.
    static const render::MeshData& Data(ModelKind kind);
};

}  // namespace segments
