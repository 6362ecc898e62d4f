// Where the race's live view gets the player's own picture: the render camera draws into a
// small target and the host reads it back. A host without a GPU (headless runs) has no source;
// the live view then sends a generated test frame, so the race still shows a moving picture.
#pragma once

#include <cstdint>
#include <vector>

namespace render {
class RenderTarget;
}

class LiveViewSource {
public:
    virtual ~LiveViewSource() = default;
    // The target the render camera draws into; none when nothing is drawn.
    virtual const render::RenderTarget* Target() = 0;
    // The region (0, 0, width, height) of the target as RGB, rows top first. False when no
    // picture could be read.
    virtual bool Capture(int width, int height, std::vector<std::uint8_t>& rgb) = 0;

    static inline LiveViewSource* current = nullptr;
};
