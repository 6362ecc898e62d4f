// The low-poly models of the segments, built in code once and shared: one mesh per kind of
// thing, one material per look, and the colours of each look (objects take them as tints).
#pragma once

#include <string_view>

#include "platform/engine/Math.h"
#include "platform/render/SceneComponents.h"

namespace segments {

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
    count,
};

// The colours of one look.
struct LookPalette {
    engine::Color ground, groundAlt, wall, train, trainAlt, barrier, dressingA, dressingB, roof;
};

class SegmentModels {
public:
    static render::MeshAssetPtr Mesh(ModelKind kind);
    static render::MaterialPtr MaterialFor(std::string_view look);
    // Lamps, glowing pickups: full-bright, shared by every look.
    static render::MaterialPtr GlowMaterial();
    static const LookPalette& Palette(std::string_view look);
};

}  // namespace segments
