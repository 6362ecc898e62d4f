// The window picture copied off the GPU for a frame reader without stalling the frame: a pair
// of pixel-pack buffers, one filled by this frame's glReadPixels while the other, filled a frame
// earlier, is mapped and handed to the reader. Private to src/platform/render.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/render/FrameReader.h"
#include "platform/render/GlApi.h"
#include "platform/render/Letterbox.h"

namespace render {

class GlFrameCapture {
public:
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
    };
    void Deliver(const GlApi& gl, FrameReader& reader, Slot& slot);

    Slot slots_[2];
    int next_ = 0;
};

}  // namespace render
