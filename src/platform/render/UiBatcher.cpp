// Interface batching.
#include "platform/render/UiBatcher.h"

#include "platform/render/Texture.h"

namespace render {

void UiBatcher::Build(std::span<const UiQuad> quads) {
    batches_.clear();
    vertices_.clear();
    for (const UiQuad& quad : quads) {
        bool flip = quad.texture && quad.texture->bottomUp();
        for (int i = 0; i < 4; ++i) {
            const engine::Color& c = quad.colors[i];
            float v = flip ? 1.0f - quad.uvs[i].y : quad.uvs[i].y;
            vertices_.push_back({quad.corners[i].x, quad.corners[i].y, quad.uvs[i].x, v, c.r, c.g, c.b, c.a});
        }
        if (!batches_.empty()) {
            UiBatch& last = batches_.back();
            if (last.texture == quad.texture && last.clipped == quad.clipped &&
                (!quad.clipped || last.clip == quad.clip)) {
                ++last.quadCount;
                continue;
            }
        }
        UiBatch batch;
        batch.texture = quad.texture;
        batch.firstQuad = static_cast<std::uint32_t>(vertices_.size() / 4 - 1);
        batch.quadCount = 1;
        batch.clipped = quad.clipped;
        batch.clip = quad.clip;
        batches_.push_back(batch);
    }
}

}  // namespace render
