// Turns interface quads into vertex data and draw calls with no GL of its own (shared by the
// GL and null renderers). Order is kept; a new call starts only where the texture or the clip
// rectangle changes.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/render/UiQuad.h"

namespace render {

struct UiVertex {
    float x, y;  // canvas units
    float u, v;
    float r, g, b, a;
};

struct UiBatch {
    const Texture* texture = nullptr;
    std::uint32_t firstQuad = 0;
    std::uint32_t quadCount = 0;
    bool clipped = false;
    UiRect clip;
};

class UiBatcher {
public:
    void Build(std::span<const UiQuad> quads);

    std::span<const UiBatch> batches() const { return batches_; }
    std::span<const UiVertex> vertices() const { return vertices_; }  // four per quad

private:
    std::vector<UiBatch> batches_;
    std::vector<UiVertex> vertices_;
};

}  // namespace render
