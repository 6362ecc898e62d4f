// Interface batching.
#include "platform/render/UiBatcher.h"

#include <algorithm>

#include "platform/render/Texture.h"

namespace render {
namespace {

// How many calls back a quad looks for one it can join.
constexpr std::size_t kLookBack = 16;

UiBox BoxOf(const UiQuad& quad) {
    UiBox box{quad.corners[0].x, quad.corners[0].y, quad.corners[0].x, quad.corners[0].y};
    for (const engine::Vec2& p : quad.corners) {
        box.x0 = std::min(box.x0, p.x);
        box.y0 = std::min(box.y0, p.y);
        box.x1 = std::max(box.x1, p.x);
        box.y1 = std::max(box.y1, p.y);
    }
    return box;
}

// Boxes that only touch share no pixel: one pixel's centre on a common edge goes to one quad.
bool Overlap(const UiBox& a, const UiBox& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

bool Blended(const UiQuad& quad) {
    return quad.texture || std::any_of(quad.colors.begin(), quad.colors.end(),
                                       [](const engine::Color& c) { return !(c.a >= 1); });
}

}  // namespace

bool UiBatcher::SameCall(const UiBatch& batch, const UiQuad& quad) {
    return batch.texture == quad.texture && batch.clipped == quad.clipped &&
           (!quad.clipped || batch.clip == quad.clip);
}

void UiBatcher::Build(std::span<const UiQuad> quads) {
    batches_.clear();
    vertices_.clear();
    members_.resize(std::max(members_.size(), quads.size()));
    std::size_t used = 0;  // calls of this frame; the rest keep their storage for the next
    // Each quad joins the latest call it can: one of its texture, clip and blending, with nothing
    // drawn since that overlaps it (so moving it there changes no pixel).
    for (std::size_t i = 0; i < quads.size(); ++i) {
        const UiQuad& quad = quads[i];
        const UiBox box = BoxOf(quad);
        // An opaque solid quad may go into a blended call too, which gives the same pixels, when
        // no call without blending can take it.
        const bool blended = Blended(quad);
        std::size_t joined = used, blendedCall = used;
        for (std::size_t back = 0; back < std::min(kLookBack, used); ++back) {
            const std::size_t at = used - 1 - back;
            Call& call = calls_[at];
            if (SameCall(call.batch, quad)) {
                if (call.batch.blended == blended) {
                    joined = at;
                    break;
                }
                if (call.batch.blended && blendedCall == used) blendedCall = at;
            }
            if (Overlap(call.box, box) &&
                std::any_of(call.quads.begin(), call.quads.end(),
                            [&](std::uint32_t q) { return Overlap(members_[q], box); }))
                break;
        }
        if (joined == used) joined = blendedCall;
        members_[i] = box;
        if (joined == used) {
            if (used == calls_.size()) calls_.emplace_back();
            Call& call = calls_[used++];
            call.batch = {};
            call.batch.texture = quad.texture;
            call.batch.blended = blended;
            call.batch.clipped = quad.clipped;
            call.batch.clip = quad.clip;
            call.box = box;
            call.quads.clear();
        }
        Call& call = calls_[joined];
        call.quads.push_back(static_cast<std::uint32_t>(i));
        call.box = {std::min(call.box.x0, box.x0), std::min(call.box.y0, box.y0),
                    std::max(call.box.x1, box.x1), std::max(call.box.y1, box.y1)};
    }
    for (std::size_t n = 0; n < used; ++n) {
        const Call& call = calls_[n];
        UiBatch batch = call.batch;
        batch.firstQuad = static_cast<std::uint32_t>(vertices_.size() / 4);
        batch.quadCount = static_cast<std::uint32_t>(call.quads.size());
        for (std::uint32_t q : call.quads) {
            const UiQuad& quad = quads[q];
            bool flip = quad.texture && quad.texture->bottomUp();
            for (int i = 0; i < 4; ++i) {
                const engine::Color& c = quad.colors[i];
                float v = flip ? 1.0f - quad.uvs[i].y : quad.uvs[i].y;
                vertices_.push_back(
                    {quad.corners[i].x, quad.corners[i].y, quad.uvs[i].x, v, c.r, c.g, c.b, c.a});
            }
        }
        batches_.push_back(batch);
    }
}

}  // namespace render
