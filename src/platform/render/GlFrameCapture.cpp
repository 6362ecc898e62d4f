#include "platform/render/GlFrameCapture.h"

#include "platform/engine/LayerLog.h"

namespace render {
namespace {

// One triangle over the whole window; each pixel takes the offscreen frame's pixel under it.
constexpr const char* kCopyVertex = R"(
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kCopyFragment = R"(
uniform sampler2D uFrame;
layout(location = 0) out vec4 outColor;

void main() {
    outColor = texelFetch(uFrame, ivec2(gl_FragCoord.xy), 0);
}
)";

}  // namespace

void GlFrameCapture::Start(const GlContext& context) {
    if (copy_.id() || !copy_.Build(context, "frame copy", kCopyVertex, kCopyFragment)) return;
    copyTexture_ = copy_.Uniform(context.gl, "uFrame");
    context.gl.GenVertexArrays(1, &noVertices_);
}

GLuint GlFrameCapture::BeginFrame(const GlContext& context, bool wanted, std::int64_t stamp, PixelRect area,
                                  int width, int height) {
    drawing_ = -1;
    thisFrame_ = {wanted && area.width > 0 && area.height > 0, area, stamp};
    if (thisFrame_.on)
        sinceWanted_ = 0;
    else if (sinceWanted_ < kKeepOffscreen)
        ++sinceWanted_;
    if (sinceWanted_ >= kKeepOffscreen || refused_) return 0;
    // Not the one the last frame went into (it is read and shown at the end of this one), nor
    // the one it showed, which the GPU may still be drawing into the window: by the next frame
    // the swap has waited for that.
    int pick = 0;
    while (pick == drawn_ || pick == shown_)
        ++pick;
    if (!Prepare(context, offscreen_[pick], width, height)) return 0;
    drawing_ = pick;
    return offscreen_[pick].framebuffer;
}

bool GlFrameCapture::Prepare(const GlContext& context, Offscreen& target, int width, int height) {
    if (target.framebuffer && target.width == width && target.height == height) return true;
    const GlApi& gl = context.gl;
    if (!copy_.id()) {
        Refuse("the frame copy shader did not build", width, height, 0);
        return false;
    }
    if (!target.framebuffer) {
        gl.GenFramebuffers(1, &target.framebuffer);
        gl.GenTextures(1, &target.color);
        gl.GenRenderbuffers(1, &target.depth);
    }
    gl.BindTexture(GL_TEXTURE_2D, target.color);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl.BindTexture(GL_TEXTURE_2D, 0);
    gl.BindRenderbuffer(GL_RENDERBUFFER, target.depth);
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    gl.BindRenderbuffer(GL_RENDERBUFFER, 0);
    gl.BindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.color, 0);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.depth);
    const GLenum status = gl.CheckFramebufferStatus(GL_FRAMEBUFFER);
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Refuse("the driver refused an offscreen frame", width, height, status);
        return false;
    }
    target.width = width;
    target.height = height;
    return true;
}

void GlFrameCapture::Refuse(const char* why, int width, int height, unsigned status) {
    LogError(
        "%s for the recording (%dx%d, status 0x%x); recorded frames are read from the window, "
        "which holds the run's frame up on a software rasterizer",
        why, width, height, status);
    refused_ = true;
}

void GlFrameCapture::EndFrame(const GlApi& gl, FrameReader& reader) {
    ++frame_;
    // Read a frame ago: the copy has landed, the map does not wait.
    for (int i = 0; i < kSlots; ++i) {
        Slot& slot = slots_[(next_ + i) % kSlots];
        if (slot.pending && slot.readAt < frame_) Deliver(gl, reader, slot);
    }
    if (drawn_ >= 0 && lastFrame_.on) {
        // Drawn a whole frame ago, and finished since.
        gl.BindFramebuffer(GL_READ_FRAMEBUFFER, offscreen_[drawn_].framebuffer);
        Read(gl, reader, lastFrame_);
    }
    lastFrame_ = {};
    if (drawing_ < 0 && thisFrame_.on) {
        // No offscreen frame: the window's own picture, which waits for the frame to be drawn.
        gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        Read(gl, reader, thisFrame_);
        thisFrame_ = {};
    }
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlFrameCapture::Show(const GlApi& gl) {
    if (drawing_ >= 0) {
        // The frame before, finished by now; only the first frame drawn off screen is shown at
        // once, and waits for itself.
        shown_ = drawn_ >= 0 ? drawn_ : drawing_;
        const Offscreen& target = offscreen_[shown_];
        gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
        gl.Viewport(0, 0, target.width, target.height);
        gl.Disable(GL_SCISSOR_TEST);
        gl.Disable(GL_DEPTH_TEST);
        gl.Disable(GL_CULL_FACE);
        gl.Disable(GL_BLEND);
        gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        gl.UseProgram(copy_.id());
        gl.Uniform1i(copyTexture_, 0);
        gl.ActiveTexture(GL_TEXTURE0);
        gl.BindTexture(GL_TEXTURE_2D, target.color);
        gl.BindVertexArray(noVertices_);
        gl.DrawArrays(GL_TRIANGLES, 0, 3);
        gl.BindVertexArray(0);
        gl.BindTexture(GL_TEXTURE_2D, 0);
        gl.UseProgram(0);
    } else {
        shown_ = -1;
    }
    // A frame drawn off screen before one drawn into the window is not shown.
    drawn_ = drawing_;
    lastFrame_ = drawing_ >= 0 ? thisFrame_ : Wanted{};
    drawing_ = -1;
    thisFrame_ = {};
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlFrameCapture::Read(const GlApi& gl, FrameReader& reader, const Wanted& wanted) {
    Slot& fill = slots_[next_];
    // Still full only when two frames were read in one (the offscreen frame was refused midway).
    if (fill.pending) Deliver(gl, reader, fill);
    const PixelRect& area = wanted.area;
    const std::size_t bytes = std::size_t(area.width) * area.height * 4;
    if (!fill.buffer) gl.GenBuffers(1, &fill.buffer);
    gl.BindBuffer(GL_PIXEL_PACK_BUFFER, fill.buffer);
    if (fill.capacity < bytes) {
        gl.BufferData(GL_PIXEL_PACK_BUFFER, GLsizeiptr(bytes), nullptr, GL_STREAM_READ);
        fill.capacity = bytes;
    }
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    // Into the buffer: on a GPU the call returns at once and the copy lands during the next frame.
    gl.ReadPixels(area.x, area.y, area.width, area.height, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl.BindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    fill = {fill.buffer, fill.capacity, area.width, area.height, wanted.stamp, true, frame_};
    next_ = (next_ + 1) % kSlots;
}

void GlFrameCapture::Deliver(const GlApi& gl, FrameReader& reader, Slot& slot) {
    slot.pending = false;
    const std::size_t bytes = std::size_t(slot.width) * slot.height * 4;
    gl.BindBuffer(GL_PIXEL_PACK_BUFFER, slot.buffer);
    const void* mapped = gl.MapBufferRange(GL_PIXEL_PACK_BUFFER, 0, GLsizeiptr(bytes), GL_MAP_READ_BIT);
    if (mapped) {
        // GL's rows lie bottom first: start at the top row and step backwards.
        const std::ptrdiff_t row = std::ptrdiff_t(slot.width) * 4;
        const auto* top = static_cast<const std::uint8_t*>(mapped) + row * (slot.height - 1);
        reader.TakeFrame(slot.stamp, top, slot.width, slot.height, -row);
        gl.UnmapBuffer(GL_PIXEL_PACK_BUFFER);
    }
    gl.BindBuffer(GL_PIXEL_PACK_BUFFER, 0);
}

void GlFrameCapture::Forget() {
    for (Slot& slot : slots_)
        slot.pending = false;
    // Frames drawn off screen still go to the window, they are only not read.
    lastFrame_ = {};
    thisFrame_ = {};
    sinceWanted_ = kKeepOffscreen;
}

void GlFrameCapture::Release(const GlApi& gl) {
    for (Slot& slot : slots_) {
        if (slot.buffer) gl.DeleteBuffers(1, &slot.buffer);
        slot = {};
    }
    for (Offscreen& target : offscreen_) {
        if (target.framebuffer) gl.DeleteFramebuffers(1, &target.framebuffer);
        if (target.color) gl.DeleteTextures(1, &target.color);
        if (target.depth) gl.DeleteRenderbuffers(1, &target.depth);
        target = {};
    }
    copy_.Release(gl);
    if (noVertices_) gl.DeleteVertexArrays(1, &noVertices_);
    noVertices_ = 0;
    drawing_ = drawn_ = shown_ = -1;
}

}  // namespace render
