// A picture for the interface: RGBA pixels made in code or decoded from a file. The renderer
// uploads it once and keeps its texture in `gpuTexture`.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace ui {

struct Sprite {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4, top row first
    // Nine-slice borders in pixels (left, bottom, right, top); zero for a plain picture.
    engine::Vec4 border;
    engine::Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100;
    mutable std::shared_ptr<void> gpuTexture;  // owned by the renderer's cache
};

using SpritePtr = std::shared_ptr<const Sprite>;

// A plain sprite of one colour (tinted by the image colour, so white serves most panels).
SpritePtr MakeSolidSprite(int width, int height, engine::Color color, std::string name = "Solid");

}  // namespace ui
