// An offscreen colour + depth surface a camera can draw into (the opponent's live view is drawn
// into a 60 x 80 one and read back). Its colour is a texture the interface can show.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/render/Texture.h"

namespace render {

class RenderTarget {
public:
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    int width() const { return color_->width(); }
    int height() const { return color_->height(); }
    const Texture& Color() const { return *color_; }

    std::uint32_t glFramebuffer() const { return framebuffer_; }  // 0 under the null renderer

private:
    friend class GlRenderer;
    friend class NullRenderer;

    static std::unique_ptr<RenderTarget> Make(std::shared_ptr<GlContext> context, int width, int height);
    RenderTarget() = default;

    std::shared_ptr<GlContext> context_;
    std::unique_ptr<Texture> color_;
    std::uint32_t framebuffer_ = 0;
    std::uint32_t depth_ = 0;
};

}  // namespace render
