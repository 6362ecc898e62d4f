// What a camera hands the renderer for one DrawScene call. Several cameras share a frame (a
// page camera over the world camera, the live-view camera into its render target); the caller
// draws them in ascending `depth`.
#pragma once

#include <cstdint>

#include "platform/engine/Math.h"

namespace render {

class RenderTarget;

enum class Projection { perspective, orthographic };
enum class ClearFlags { none, depth, colorAndDepth };

// A part of the target in fractions of its size, from the bottom-left corner, as scene data
// gives camera rectangles.
struct ViewRect {
    float x = 0, y = 0, width = 1, height = 1;
};

struct Camera {
    engine::Mat4 view;  // world to view space, GL style (looking down -Z); e.g. engine::Mat4::View
    Projection projection = Projection::perspective;
    float fieldOfView = 60;      // vertical, degrees (perspective)
    float orthographicSize = 5;  // half the view height in world units (orthographic)
    float nearClip = 0.3f;
    float farClip = 1000;
    ViewRect viewport;
    ClearFlags clear = ClearFlags::colorAndDepth;
    engine::Color clearColor = engine::Color::Black();
    float depth = 0;                        // drawing order among cameras, lowest first
    std::uint32_t layerMask = 0xFFFFFFFFu;  // bit n set: items on layer n are drawn
    const RenderTarget* target = nullptr;   // none: the window

    engine::Mat4 ProjectionMatrix(float aspect) const;
    bool SeesLayer(int layer) const { return layer >= 0 && layer < 32 && (layerMask >> layer) & 1u; }
};

}  // namespace render
