// The renderer's world-wide settings, changed at run time by the world's look behaviours: one
// directional light, linear fog and the curved-world bend.
#pragma once

#include "platform/engine/Math.h"

namespace render {

struct DirectionalLight {
    engine::Vec3 direction{0.3f, -1.0f, 0.5f};  // the way the light travels; need not be normalized
    engine::Color color{0.8f, 0.8f, 0.8f};
    engine::Color ambient{0.4f, 0.4f, 0.4f};
};

// Linear fog over the distance ahead of the camera: none before `start`, full at `end`.
struct Fog {
    bool enabled = false;
    engine::Color color = engine::Color::White();
    float start = 70;
    float end = 130;
};

// The bend that makes the road fall away and drift sideways ahead of the player. In view
// space, with d the distance ahead of the camera:
//   x += horizontalBend * kScale * max(0, d - horizontalBias)^2     (+ bends to the right)
//   y += verticalBend   * kScale * max(0, d - verticalBias)^2       (+ bends up, - down)
// so biases are distances in world units before which nothing bends, and a bend of 1 moves a
// point 100 units beyond its bias by 10 units. All four zero: no bend.
struct CurvedWorld {
    static constexpr float kScale = 0.001f;
    float horizontalBend = 0;
    float verticalBend = 0;
    float horizontalBias = 0;
    float verticalBias = 0;

    bool isOff() const { return horizontalBend == 0 && verticalBend == 0; }
    // Where a point `ahead` units in front of the camera ends up, moved sideways and up.
    engine::Vec2 Offset(float ahead) const {
        float h = std::max(0.0f, ahead - horizontalBias), v = std::max(0.0f, ahead - verticalBias);
        return {horizontalBend * kScale * h * h, verticalBend * kScale * v * v};
    }
};

}  // namespace render
