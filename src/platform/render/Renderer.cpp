// What both renderers share: frame bookkeeping, batching, checks on input, read-back
// conversion and screenshots.
#include "platform/render/Renderer.h"

#include <atomic>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace render {
namespace {

// False for NaN and both infinities; the overloads below need every component to pass.
bool Finite(float v) {
    return std::isfinite(v);
}
bool Finite(engine::Vec3 v) {
    return Finite(v.x) && Finite(v.y) && Finite(v.z);
}
bool Finite(engine::Color c) {
    return Finite(c.r) && Finite(c.g) && Finite(c.b) && Finite(c.a);
}

}  // namespace

std::unique_ptr<Texture> Renderer::CreateTexture(const Image& image, TextureOptions options) {
    TextureFormat format;
    // The format is filled in by the first test. The second wants exactly one byte per channel, so
    // a 4x2 picture with 3 channels must hold 24 bytes; a shorter buffer would be read past its
    // end.
    if (!Texture::FormatOfChannels(image.channels, format) ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * image.channels) {
        LogError("cannot make a texture of a %dx%d picture with %d channels", image.width, image.height,
                 image.channels);
        return nullptr;
    }
    return CreateTexture(image.width, image.height, format, image.pixels.data(), options);
}

// Counting starts at 1, which leaves 0 free to mean no renderer, and the atomic keeps serials
// distinct when renderers are made on several threads.
std::uint64_t Renderer::NextSerial() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

// The view is set before the reader is asked, since an empty view is not offered, and the back
// end's hook comes last so that it can see the answer. Negative sizes count as 0.
void Renderer::BeginFrame(int width, int height) {
    frameWidth_ = std::max(width, 0);
    frameHeight_ = std::max(height, 0);
    windowView_ = {0, 0, frameWidth_, frameHeight_};
    fillBars_ = false;
    frameStats_ = {};
    AskReader();
    OnBeginFrame();
}

void Renderer::BeginFrame(const Letterbox& letterbox, engine::Color bars) {
    frameWidth_ = std::max(letterbox.frame.width, 0);
    frameHeight_ = std::max(letterbox.frame.height, 0);
    // A view that strays outside the frame is kept inside it.
    PixelRect v = letterbox.view;
    // The corner is clamped before the size, so the upper bounds below can't be negative, which
    // std::clamp requires. In a frame 800 wide, a view at x 700 with width 200 ends up 100 wide.
    v.x = std::clamp(v.x, 0, frameWidth_);
    v.y = std::clamp(v.y, 0, frameHeight_);
    v.width = std::clamp(v.width, 0, frameWidth_ - v.x);
    v.height = std::clamp(v.height, 0, frameHeight_ - v.y);
    windowView_ = v;
    fillBars_ = true;
    barColor_ = Finite(bars) ? bars : kLetterboxBars;
    frameStats_ = {};
    AskReader();
    OnBeginFrame();
}

// Clears the last answer first, so a frame without a reader, or with an empty view, is never taken
// as wanted.
void Renderer::AskReader() {
    frameWanted_ = false;
    if (frameReader_ && windowView_.width > 0 && windowView_.height > 0)
        frameWanted_ = frameReader_->WantsFrame(frameStamp_);
}

// CaptureFrame runs even for a frame nobody wanted, so a back end that hands pictures over late
// gets its turn. It must come before the flag is cleared, because it reads it. Stats() keeps
// showing the previous frame until the last line here.
void Renderer::EndFrame() {
    if (frameReader_ && windowView_.width > 0 && windowView_.height > 0) CaptureFrame(*frameReader_);
    frameWanted_ = false;
    OnEndFrame();
    lastStats_ = frameStats_;
}

void Renderer::SetFrameReader(FrameReader* reader) {
    if (reader == frameReader_) return;
    // A reader set in mid-frame was not asked about this frame, so it must not be handed it.
    frameWanted_ = false;
    ForgetCapturedFrames();
    frameReader_ = reader;
}

void Renderer::CaptureFrame(FrameReader& reader) {
    if (!frameWanted_) return;
    const std::int64_t stamp = frameStamp_;
    const PixelRect& v = windowView_;
    // Four bytes per pixel without row padding: a view 320 wide has a stride of 1280. The buffer
    // is reused by later read-backs, so the pointer given to the reader is good only until the
    // next one.
    readBuffer_.resize(std::size_t(v.width) * v.height * 4);
    ReadRegion(nullptr, v, readBuffer_.data());
    reader.TakeFrame(stamp, readBuffer_.data(), v.width, v.height, std::ptrdiff_t(v.width) * 4);
}

// Builds the batches, adds their counts to this frame's and passes them to the back end. The
// counts add up over all cameras of the frame.
void Renderer::DrawScene(const Camera& camera, std::span<const DrawItem> items) {
    // The picture's shape for the side test, as BindCameraPixels will lay it out.
    const float width =
        float(camera.target ? camera.target->width() : windowView_.width) * camera.viewport.width;
    const float height =
        float(camera.target ? camera.target->height() : windowView_.height) * camera.viewport.height;
    // With fog off its start is put at infinity, a distance no item reaches. A camera on the left
    // half of a 1280x720 view has the shape 640 / 720, about 0.89; a picture without height passes
    // 0 instead of dividing by it.
    sceneBatcher_.Build(camera, items, fog_.enabled ? fog_.start : std::numeric_limits<float>::infinity(),
                        height > 0 ? width / height : 0, curve_);
    if (sceneBatcher_.rejected() > 0 && badItemReported_.First())
        LogError("%zu draw items have no mesh or no material; they are skipped (reported once)",
                 sceneBatcher_.rejected());
    frameStats_.items += static_cast<int>(items.size());
    frameStats_.drawCalls += static_cast<int>(sceneBatcher_.batches().size());
    frameStats_.instances += static_cast<int>(sceneBatcher_.instances().size());
    frameStats_.triangles += static_cast<long>(sceneBatcher_.triangles());
    SubmitScene(camera, sceneBatcher_);
}

void Renderer::DrawUi(std::span<const UiQuad> quads, engine::Vec2 canvasSize, const RenderTarget* target) {
    // Written as a negated test so that a NaN size is refused too. Refused quads are not counted.
    if (!(canvasSize.x > 0 && canvasSize.y > 0)) {
        if (badCanvasReported_.First())
            LogError("the interface canvas is %gx%g; it must have a positive size", canvasSize.x,
                     canvasSize.y);
        return;
    }
    uiBatcher_.Build(quads);
    frameStats_.uiQuads += static_cast<int>(quads.size());
    frameStats_.drawCalls += static_cast<int>(uiBatcher_.batches().size());
    frameStats_.triangles += 2 * static_cast<long>(quads.size());
    SubmitUi(uiBatcher_, canvasSize, target);
}

bool Renderer::ReadPixels(const RenderTarget* target, PixelRect region, PixelFormat format,
                          std::vector<std::uint8_t>& out) {
    int width = target ? target->width() : frameWidth_;
    int height = target ? target->height() : frameHeight_;
    // Subtracting from the target's size, instead of adding to the region's corner, can't
    // overflow. For a target 100 wide, a region 40 wide may start at 60 at the latest. Before the
    // first BeginFrame the window counts as 0x0, so every region is refused, and `out` is left as
    // it was.
    if (region.width <= 0 || region.height <= 0 || region.x < 0 || region.y < 0 ||
        region.x > width - region.width || region.y > height - region.height) {
        if (badRegionReported_.First())
            LogError("cannot read (%d, %d, %dx%d) from a %dx%d %s (reported once)", region.x, region.y,
                     region.width, region.height, width, height, target ? "render target" : "frame");
        return false;
    }
    std::size_t pixels = static_cast<std::size_t>(region.width) * region.height;
    if (format == PixelFormat::rgba8) {
        out.resize(pixels * 4);
        ReadRegion(target, region, out.data());
        return true;
    }
    // ReadRegion writes four bytes per pixel, so RGB goes through the scratch buffer, and the loop
    // drops each alpha: pixel 2 moves from bytes 8 to 10 to bytes 6 to 8.
    readBuffer_.resize(pixels * 4);
    ReadRegion(target, region, readBuffer_.data());
    out.resize(pixels * 3);
    for (std::size_t i = 0; i < pixels; ++i)
        std::memcpy(&out[i * 3], &readBuffer_[i * 4], 3);
    return true;
}

bool Renderer::SavePng(const std::string& path) {
    Image image;
    image.width = frameWidth_;
    image.height = frameHeight_;
    image.channels = 3;
    // Reads the whole window, letterbox bars included. This fails when the frame has no area, as
    // before the first BeginFrame.
    if (!ReadPixels(nullptr, {0, 0, frameWidth_, frameHeight_}, PixelFormat::rgb8, image.pixels)) {
        LogError("no frame to save as '%s'; call SavePng between BeginFrame and Swap", path.c_str());
        return false;
    }
    return image.SavePng(path);
}

bool Renderer::SetLight(const DirectionalLight& light) {
    // A zero vector points nowhere, so it can't serve as a direction. The length is otherwise
    // free, and the vector is stored as given.
    if (!Finite(light.direction) || light.direction.SqrLength() == 0 || !Finite(light.color) ||
        !Finite(light.ambient)) {
        LogError("light refused: its direction must be a finite non-zero vector and its colours finite");
        return false;
    }
    light_ = light;
    return true;
}

bool Renderer::SetFog(const Fog& fog) {
    // The finite tests are needed beside the comparison, because comparing with NaN is false and
    // would let it through. An end equal to the start is accepted, and the values are checked even
    // when the fog is disabled.
    if (!Finite(fog.start) || !Finite(fog.end) || fog.end < fog.start || !Finite(fog.color)) {
        LogError("fog refused: start %g and end %g must be finite with end >= start", fog.start, fog.end);
        return false;
    }
    fog_ = fog;
    return true;
}

bool Renderer::SetCurvedWorld(const CurvedWorld& curve) {
    // Zero and negative values pass. The stored curve is given to the batcher from the next
    // DrawScene on.
    if (!Finite(curve.horizontalBend) || !Finite(curve.verticalBend) || !Finite(curve.horizontalBias) ||
        !Finite(curve.verticalBias)) {
        LogError("curved-world values refused: bends and biases must be finite numbers");
        return false;
    }
    curve_ = curve;
    return true;
}

}  // namespace render
