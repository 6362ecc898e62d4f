// One object to draw, gathered by the engine from its scene each frame.
#pragma once

#include <cstdint>

#include "platform/engine/Math.h"

namespace render {

class Mesh;
struct Material;

struct DrawItem {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    engine::Mat4 world;                           // local to world
    engine::Color tint = engine::Color::White();  // per object, on top of the material colour
    std::uint8_t layer = 0;                       // 0-31, matched against the camera's mask
    // Coarse drawing order: lower keys first, within opaque and within transparent items.
    // Leave it 0 unless something must come before or after the rest (the sky, overlays).
    std::int32_t sortKey = 0;
    // A plainer mesh for when the whole item lies farther ahead than `distantFrom` (none: `mesh`
    // at every distance), drawn with `distantMaterial` when it has one of its own.
    const Mesh* distant = nullptr;
    const Material* distantMaterial = nullptr;
    float distantFrom = 0;
};

}  // namespace render
