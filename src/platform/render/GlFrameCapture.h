// The window picture copied off the GPU for a frame reader without holding the frame up.
//
// While frames are wanted, every frame is drawn off screen, into one of three framebuffers the
// window's size, and the window shows each one a frame late: at the end of a frame the one
// before is drawn into the window and, when it was wanted, read into one of two pixel-pack
// buffers, which is mapped and handed to the reader a frame later still. By then the GPU (or a
// software rasterizer's threads, which drew it while the game slept to its next frame) has long
// finished it. Any use of the frame just drawn, a read, a blit or a draw that samples it, makes
// a software rasterizer finish it there and then, and the run's frame would pay its whole
// drawing time. When no frame has been wanted for a few frames, frames go straight into the
// window again. Private to src/platform/render.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/render/FrameReader.h"
#include "platform/render/GlApi.h"
#include "platform/render/GlContext.h"
#include "platform/render/GlProgram.h"
#include "platform/render/Letterbox.h"

namespace render {

class GlFrameCapture {
public:
    // With the renderer: builds what draws an offscreen frame into the window, so that starting
    // a recording does not compile a shader in the middle of a run.
    void Start(const GlContext& context);
    // At the start of a frame in a `width` x `height` window: the framebuffer that stands for the
    // window this frame. While frames are wanted (this one's picture `area`, in GL's bottom-left
    // pixels, to be handed over with `stamp`) an offscreen one; otherwise, or when the driver
    // refuses offscreen framebuffers, the window's own (0), and a wanted frame is then read from
    // the window.
    GLuint BeginFrame(const GlContext& context, bool wanted, std::int64_t stamp, PixelRect area, int width,
                      int height);
    // At the end of the frame, before Show: hands over what was read a frame ago, reads the frame
    // drawn off screen a frame ago.
    void EndFrame(const GlApi& gl, FrameReader& reader);
    // Puts the frame drawn off screen a frame ago into the window (the first one, this frame's),
    // and leaves the window's framebuffer bound. It is drawn there as a textured triangle, not
    // blitted: a software rasterizer does a blit of like pixels as a copy on the calling thread.
    void Show(const GlApi& gl);
    // What is on its way is not handed over (the reader changed).
    void Forget();
    void Release(const GlApi& gl);

private:
    struct Offscreen {
        GLuint framebuffer = 0, color = 0, depth = 0;  // colour: a texture; depth: a renderbuffer
        int width = 0, height = 0;
    };
    // A frame to hand over: where its picture is and the stamp it goes with.
    struct Wanted {
        bool on = false;
        PixelRect area;
        std::int64_t stamp = 0;
    };
    struct Slot {
        GLuint buffer = 0;
        std::size_t capacity = 0;
        int width = 0, height = 0;
        std::int64_t stamp = 0;
        bool pending = false;
        std::uint64_t readAt = 0;  // the frame it was read in
    };
    static constexpr int kOffscreen = 3;
    static constexpr int kSlots = 2;
    // Frames drawn off screen after the last wanted one: a recorder that wants one frame in two
    // or three keeps them there, and the window's picture keeps its one frame of lag.
    static constexpr int kKeepOffscreen = 8;

    bool Prepare(const GlContext& context, Offscreen& target, int width, int height);
    void Refuse(const char* why, int width, int height, unsigned status);
    // Reads `wanted` from the bound read framebuffer into the next pixel-pack buffer.
    void Read(const GlApi& gl, FrameReader& reader, const Wanted& wanted);
    void Deliver(const GlApi& gl, FrameReader& reader, Slot& slot);

    Offscreen offscreen_[kOffscreen];
    GlProgram copy_;                    // draws an offscreen frame into the window
    GLint copyTexture_ = -1;            // its uniform
    GLuint noVertices_ = 0;             // the empty vertex array it draws with
    int drawing_ = -1;                  // the offscreen framebuffer this frame is drawn into
    int drawn_ = -1;                    // the one the last frame was drawn into, still to be read and shown
    int shown_ = -1;                    // the one the last frame showed in the window
    int sinceWanted_ = kKeepOffscreen;  // frames begun since the last wanted one
    Wanted thisFrame_, lastFrame_;
    bool refused_ = false;  // the driver refused an offscreen framebuffer: frames are read from the window
    Slot slots_[kSlots];
    int next_ = 0;  // the slot the next read goes into: the oldest
    std::uint64_t frame_ = 0;
};

}  // namespace render
