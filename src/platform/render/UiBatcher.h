// Turns interface quads into vertex data and draw calls with no GL of its own (shared by the
// GL and null renderers). A call holds quads of one texture and clip rectangle. The picture is
// the one the quads give in their order: a quad goes into an earlier call of its kind only when
// nothing drawn in between overlaps it (an image's pieces and the captions beside it, say).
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
    // Off for solid quads that are opaque at every corner: they replace what is below, so the
    // rasterizer need not read it.
    bool blended = true;
    std::uint32_t firstQuad = 0;
    std::uint32_t quadCount = 0;
    bool clipped = false;
    UiRect clip;
};

// An axis-aligned box around a quad, in canvas units.
struct UiBox {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

class UiBatcher {
public:
    void Build(std::span<const UiQuad> quads);

    std::span<const UiBatch> batches() const { return batches_; }
    std::span<const UiVertex> vertices() const { return vertices_; }  // four per quad

private:
    struct Call {
        UiBatch batch;
        UiBox box;                         // around all its quads
        std::vector<std::uint32_t> quads;  // by their place in the input
    };
    static bool SameCall(const UiBatch& batch, const UiQuad& quad);

    std::vector<UiBatch> batches_;
    std::vector<UiVertex> vertices_;
    std::vector<Call> calls_;
    std::vector<UiBox> members_;  // every input quad's box
};

}  // namespace render
