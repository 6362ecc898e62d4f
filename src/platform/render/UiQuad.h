// One screen-space quad of the interface pass, in canvas units with the origin at the top-left
// and y growing downwards (the 480 x 800 reference canvas, scaled to the target).
//
// Quads are drawn in the order given, so later ones cover earlier ones; consecutive quads with
// the same texture and clip go out in one draw call. Filled images (progress bars, cooldown
// rings) are made by the caller by moving corners and UVs.
#pragma once

#include <array>

#include "platform/engine/Math.h"

namespace render {

class Texture;

struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const UiRect&) const = default;
};

struct UiQuad {
    // Top-left, top-right, bottom-right, bottom-left.
    std::array<engine::Vec2, 4> corners{};
    std::array<engine::Vec2, 4> uvs{engine::Vec2{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Per corner, for gradients; alpha blends over what is below.
    std::array<engine::Color, 4> colors{engine::Color::White(), engine::Color::White(),
                                        engine::Color::White(), engine::Color::White()};
    const Texture* texture = nullptr;  // none: solid colour. Alpha8 textures (glyphs) tint by the colour.
    bool clipped = false;              // only the part inside `clip` is drawn (scroll views)
    UiRect clip;

    // An axis-aligned rectangle, optionally turned by `rotationDegrees` (counter-clockwise on
    // screen) about its centre, showing the `uv` part of the texture.
    static UiQuad FromRect(UiRect rect, engine::Color color, const Texture* texture = nullptr,
                           float rotationDegrees = 0, UiRect uv = {0, 0, 1, 1});
    void SetColor(engine::Color color) { colors = {color, color, color, color}; }
};

}  // namespace render
