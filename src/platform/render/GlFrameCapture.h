// The window picture copied off the GPU for a frame reader without stalling on the copy: a ring
// of three pixel-pack buffers. A wanted frame is read into the oldest free one at the end of its
// frame (the call returns at once on a GPU) and mapped and handed to the reader two frames later,
// when the copy has long landed, so the map never waits and a frame can be wanted every frame.
// (Mesa's software rasterizer finishes drawing the frame before it reads it, so there the read
// itself costs the frame's rasterizing time.) Private to src/platform/render.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/render/FrameReader.h"
#include "platform/render/GlApi.h"
#include "platform/render/Letterbox.h"

namespace render {

class GlFrameCapture {
public:
    static constexpr int kSlots = 3;

    // At the end of a frame, with the window's framebuffer bound. `area` is the picture in
    // GL's bottom-left pixels.
    void EndFrame(const GlApi& gl, FrameReader& reader, PixelRect area);
    // What is on its way is not handed over (the reader changed).
    void Forget();
    void Release(const GlApi& gl);

private:
    struct Slot {
        GLuint buffer = 0;
        std::size_t capacity = 0;
        int width = 0, height = 0;
        std::int64_t stamp = 0;
        bool pending = false;
        std::uint64_t readAt = 0;  // the frame it was read in
    };
    void Deliver(const GlApi& gl, FrameReader& reader, Slot& slot);

    Slot slots_[kSlots];
    int next_ = 0;  // the slot the next wanted frame goes into: the oldest
    std::uint64_t frame_ = 0;
};

}  // namespace render
