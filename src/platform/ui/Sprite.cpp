/*
 * Builds a picture of one colour in memory, at least one pixel each way, and returns it as a
 * shared read-only sprite.
 */
#include "platform/ui/Sprite.h"

#include <algorithm>

namespace ui {

SpritePtr MakeSolidSprite(int width, int height, engine::Color color, std::string name) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->width = std::max(1, width);
    s->height = std::max(1, height);
    s->rgba.resize(std::size_t(s->width) * std::size_t(s->height) * 4);
    // Clamping keeps the cast in range, and the added half rounds to nearest: 0.5 becomes 128.
    auto to8 = [](float v) { return std::uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    for (std::size_t i = 0; i < s->rgba.size(); i += 4) {
        s->rgba[i] = to8(color.r);
        s->rgba[i + 1] = to8(color.g);
        s->rgba[i + 2] = to8(color.b);
        s->rgba[i + 3] = to8(color.a);
    }
    return s;
}

}  // namespace ui
