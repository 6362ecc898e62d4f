// The headless renderer: takes everything a real one takes, draws nothing and never touches
// GL, but batches and counts like the GL renderer, so tests and benchmarks can check draw
// calls without a context. Read-backs come out black.
#pragma once

#include "platform/render/Renderer.h"

namespace render {

class NullRenderer final : public Renderer {
public:
    NullRenderer() = default;

    std::unique_ptr<Mesh> CreateMesh(const MeshData& data) override;
    std::unique_ptr<Texture> CreateTexture(int width, int height, TextureFormat format,
                                           const void* pixels = nullptr,
                                           TextureOptions options = {}) override;
    using Renderer::CreateTexture;
    std::unique_ptr<RenderTarget> CreateRenderTarget(int width, int height) override;

protected:
    void SubmitScene(const Camera&, const SceneBatcher&) override {}
    void SubmitUi(const UiBatcher&, engine::Vec2, const RenderTarget*) override {}
    void ReadRegion(const RenderTarget* target, PixelRect region, std::uint8_t* rgba) override;
};

}  // namespace render
