// The renderer on a window's GL 3.3 core or ES 3.0 context.
#pragma once

#include <memory>

#include "platform/render/Renderer.h"

namespace render {

class Window;

class GlRenderer final : public Renderer {
public:
    // Builds the shaders and buffers in `window`'s context. Logs and returns null when the
    // driver refuses them. The renderer and what it made must go before the window does;
    // anything left over afterwards is released with the context and does no harm.
    static std::unique_ptr<GlRenderer> Create(Window& window);
    ~GlRenderer() override;

    std::unique_ptr<Mesh> CreateMesh(const MeshData& data) override;
    std::unique_ptr<Texture> CreateTexture(int width, int height, TextureFormat format,
                                           const void* pixels = nullptr,
                                           TextureOptions options = {}) override;
    using Renderer::CreateTexture;
    std::unique_ptr<RenderTarget> CreateRenderTarget(int width, int height) override;
    void Finish() override;

protected:
    void SubmitScene(const Camera& camera, const SceneBatcher& batches) override;
    void SubmitUi(const UiBatcher& batches, engine::Vec2 canvasSize, const RenderTarget* target) override;
    void ReadRegion(const RenderTarget* target, PixelRect region, std::uint8_t* rgba) override;
    void OnBeginFrame() override;
    void CaptureFrame(FrameReader& reader) override;
    void ForgetCapturedFrames() override;
    void OnEndFrame() override;

private:
    struct State;
    GlRenderer();
    bool BindTarget(const RenderTarget* target, int& width, int& height);
    // The part of the bound target that holds the picture, in GL's bottom-left pixels: the
    // letterbox view on the window, all of a render target.
    PixelRect PictureArea(const RenderTarget* target, int width, int height) const;
    // Binds the camera's target, sets the viewport to the camera's part of it and clears that
    // part as the camera asks. False when there is nothing to draw into.
    bool BindCameraPixels(const Camera& camera, PixelRect& view);

    std::unique_ptr<State> state_;
};

}  // namespace render
