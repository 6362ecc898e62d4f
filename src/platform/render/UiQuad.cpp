// Rectangle quads.
#include "platform/render/UiQuad.h"

#include <cmath>

namespace render {

UiQuad UiQuad::FromRect(UiRect rect, engine::Color color, const Texture* texture, float rotationDegrees,
                        UiRect uv) {
    UiQuad quad;
    quad.texture = texture;
    quad.SetColor(color);
    quad.uvs = {engine::Vec2{uv.x, uv.y},
                {uv.x + uv.width, uv.y},
                {uv.x + uv.width, uv.y + uv.height},
                {uv.x, uv.y + uv.height}};
    float hw = rect.width * 0.5f, hh = rect.height * 0.5f;
    engine::Vec2 center{rect.x + hw, rect.y + hh};
    const engine::Vec2 local[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    // With y pointing down, a counter-clockwise turn on screen maps (x, y) to
    // (x cos + y sin, -x sin + y cos).
    float a = rotationDegrees * engine::kDegToRad;
    float c = rotationDegrees == 0 ? 1.0f : std::cos(a), s = rotationDegrees == 0 ? 0.0f : std::sin(a);
    for (int i = 0; i < 4; ++i) {
        engine::Vec2 p = local[i];
        quad.corners[i] = {center.x + p.x * c + p.y * s, center.y - p.x * s + p.y * c};
    }
    return quad;
}

}  // namespace render
