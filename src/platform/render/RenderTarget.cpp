// Framebuffer objects with an RGBA8 colour texture and a 24-bit depth buffer.
#include "platform/render/RenderTarget.h"

#include "platform/engine/LayerLog.h"
#include "platform/render/GlContext.h"

namespace render {

// A null context gives a target with only its colour texture: no GL call is made here, and the
// framebuffer name stays 0. On any failure the result is null.
std::unique_ptr<RenderTarget> RenderTarget::Make(std::shared_ptr<GlContext> context, int width, int height) {
    std::unique_ptr<RenderTarget> target(new RenderTarget());
    target->color_ = Texture::Make(context, width, height, TextureFormat::rgba8, nullptr, {});
    if (!target->color_) return nullptr;
    // GL puts row 0 of a framebuffer at the bottom, so what is drawn into this texture lies bottom
    // row first.
    target->color_->bottomUp_ = true;
    if (!context) return target;

    target->context_ = std::move(context);
    const GlApi& gl = target->context_->gl;
    GLuint framebuffer = 0, depth = 0;
    gl.GenFramebuffers(1, &framebuffer);
    gl.GenRenderbuffers(1, &depth);
    // Stored before the completeness check, so that the early return below destroys the target and
    // its destructor frees both names.
    target->framebuffer_ = framebuffer;
    target->depth_ = depth;
    gl.BindRenderbuffer(GL_RENDERBUFFER, depth);
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target->color_->glName(), 0);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    GLenum status = gl.CheckFramebufferStatus(GL_FRAMEBUFFER);
    // Leaves the window's framebuffer bound, not whatever was bound before the call.
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        LogError(
            "the driver refused a %dx%d render target (status 0x%x); try a smaller size or update "
            "the graphics driver",
            width, height, status);
        return nullptr;
    }
    return target;
}

RenderTarget::~RenderTarget() {
    // GL names can only be deleted with their context current. The colour texture goes after this
    // body, as a member, and before the context reference, which is declared first.
    if (!context_ || !context_->MakeCurrent()) return;
    GLuint framebuffer = framebuffer_, depth = depth_;
    context_->gl.DeleteFramebuffers(1, &framebuffer);
    context_->gl.DeleteRenderbuffers(1, &depth);
}

}  // namespace render
