// The renderer the engine draws through: GlRenderer on a window, NullRenderer headless. The
// engine gathers draw items from its objects each frame and hands them over per camera; the
// renderer knows nothing of scene objects.
//
// A frame:  BeginFrame(w, h); DrawScene(camera, items) per camera in depth order;
//           DrawUi(quads, canvas); [ReadPixels / SavePng]; EndFrame(); window.Swap().
// Both renderers batch the same way, so Stats() from the null renderer are those of a real
// frame.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/LayerLog.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawItem.h"
#include "platform/render/FrameReader.h"
#include "platform/render/Image.h"
#include "platform/render/Letterbox.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/SceneBatcher.h"
#include "platform/render/Texture.h"
#include "platform/render/UiBatcher.h"
#include "platform/render/UiQuad.h"
#include "platform/render/Window.h"
#include "platform/render/WorldLook.h"

namespace render {

// Counts for one frame, from BeginFrame to EndFrame.
struct RenderStats {
    int drawCalls = 0;  // scene batches plus interface batches
    long triangles = 0;
    int instances = 0;  // scene items drawn
    int items = 0;      // scene items submitted, drawn or not
    int uiQuads = 0;
};

enum class PixelFormat { rgb8, rgba8 };

class Renderer {
public:
    virtual ~Renderer() = default;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Resources. Each returns null after logging why when the input is bad.
    virtual std::unique_ptr<Mesh> CreateMesh(const MeshData& data) = 0;
    virtual std::unique_ptr<Texture> CreateTexture(int width, int height, TextureFormat format,
                                                   const void* pixels = nullptr,
                                                   TextureOptions options = {}) = 0;
    std::unique_ptr<Texture> CreateTexture(const Image& image, TextureOptions options = {});
    virtual std::unique_ptr<RenderTarget> CreateRenderTarget(int width, int height) = 0;
    // Tells renderers apart over a process's life (never 0, never reused), for what keeps the
    // resources one of them made.
    std::uint64_t serial() const { return serial_; }

    // The frame. `width` x `height` is the window's drawable size; cameras and the interface
    // drawn to the window fill all of it.
    void BeginFrame(int width, int height);
    // A frame with the picture letterboxed in the window: cameras and the interface drawn to
    // the window land inside `letterbox.view` (camera rectangles are fractions of it), and the
    // rest of the window is filled with `bars`. Render targets are not affected.
    void BeginFrame(const Letterbox& letterbox, engine::Color bars = kLetterboxBars);
    void EndFrame();
    void DrawScene(const Camera& camera, std::span<const DrawItem> items);
    // Interface quads over the whole target (the window when null), `canvasSize` canvas units
    // across and down.
    void DrawUi(std::span<const UiQuad> quads, engine::Vec2 canvasSize, const RenderTarget* target = nullptr);
    virtual void Finish() {}  // waits until the GPU is done (for timing)

    // Read-back of a region of a render target, or of the window when `target` is null (do it
    // before Swap). Rows top first. A region outside the target is refused with a message.
    bool ReadPixels(const RenderTarget* target, PixelRect region, PixelFormat format,
                    std::vector<std::uint8_t>& out);
    // The window's contents as an RGB PNG.
    bool SavePng(const std::string& path);
    // From now on `reader` is asked as each frame begins whether it wants that frame's picture,
    // and is handed the ones it wanted (nullptr: none; a frame still on its way to the old
    // reader is dropped). Not owned.
    void SetFrameReader(FrameReader* reader);

    // World look; a value with a NaN or infinity, or fog that ends before it starts, is refused
    // with a message and the old one stays.
    bool SetLight(const DirectionalLight& light);
    bool SetFog(const Fog& fog);
    bool SetCurvedWorld(const CurvedWorld& curve);
    const DirectionalLight& light() const { return light_; }
    const Fog& fogSettings() const { return fog_; }
    const CurvedWorld& curve() const { return curve_; }

    const RenderStats& Stats() const { return lastStats_; }  // of the last ended frame
    PixelSize frameSize() const { return {frameWidth_, frameHeight_}; }
    // Where this frame's picture lies in the window (all of it unless letterboxed).
    const PixelRect& windowView() const { return windowView_; }

protected:
    Renderer() = default;

    // What a back end does with the batches the base class made.
    virtual void SubmitScene(const Camera& camera, const SceneBatcher& batches) = 0;
    virtual void SubmitUi(const UiBatcher& batches, engine::Vec2 canvasSize, const RenderTarget* target) = 0;
    // `region` is already checked against the target; `rgba` has room for it, rows top first.
    virtual void ReadRegion(const RenderTarget* target, PixelRect region, std::uint8_t* rgba) = 0;
    virtual void OnBeginFrame() {}
    // Hands the frame to the reader at EndFrame. By default a plain read-back of a wanted frame;
    // a back end may copy asynchronously and hand it over a frame later. `Forget` drops what is
    // on its way.
    virtual void CaptureFrame(FrameReader& reader);
    virtual void ForgetCapturedFrames() {}
    virtual void OnEndFrame() {}

    int frameWidth_ = 0;
    int frameHeight_ = 0;
    PixelRect windowView_;
    bool fillBars_ = false;  // this frame is letterboxed: the back end paints the bars first
    engine::Color barColor_ = kLetterboxBars;
    // The reader wants this frame (asked as it begins, so a back end can draw it where it reads
    // best), and the stamp it goes with.
    bool frameWanted_ = false;
    std::int64_t frameStamp_ = 0;

private:
    void AskReader();

    std::uint64_t serial_ = NextSerial();
    static std::uint64_t NextSerial();

    DirectionalLight light_;
    Fog fog_;
    CurvedWorld curve_;
    SceneBatcher sceneBatcher_;
    UiBatcher uiBatcher_;
    std::vector<std::uint8_t> readBuffer_;
    FrameReader* frameReader_ = nullptr;
    RenderStats frameStats_;
    RenderStats lastStats_;
    OnceFlag badItemReported_;
    OnceFlag badCanvasReported_;
    OnceFlag badRegionReported_;
};

}  // namespace render
