// A reader of the finished window picture, such as a screen recorder. As each frame begins the
// renderer asks whether the reader wants it; a wanted frame is copied off the GPU without
// waiting and handed over at the end of a later frame, once the copy has landed. Nothing is
// read while no reader is set.
#pragma once

#include <cstddef>
#include <cstdint>

namespace render {

class FrameReader {
public:
    virtual ~FrameReader() = default;
    // Asked as every frame begins; `stamp` is handed back with this frame's pixels, so it is
    // the time of the frame the picture shows, however late the pixels come.
    virtual bool WantsFrame(std::int64_t& stamp) = 0;
    // The picture (the letterbox's view of the window): RGBA8, `width` x `height`, `rgba` is the
    // top row and each next row is `stride` bytes on (negative when the rows lie bottom first).
    // Valid during the call only.
    virtual void TakeFrame(std::int64_t stamp, const std::uint8_t* rgba, int width, int height,
                           std::ptrdiff_t stride) = 0;
};

}  // namespace render
