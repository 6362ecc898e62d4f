// Headless resources: sizes and counts only.
#include "platform/render/NullRenderer.h"

#include <cstring>

namespace render {

// The null context makes Mesh::Make stop before any GL call, but validation still runs, so bad
// data gives null here too.
std::unique_ptr<Mesh> NullRenderer::CreateMesh(const MeshData& data) {
    return Mesh::Make(nullptr, data);
}

std::unique_ptr<Texture> NullRenderer::CreateTexture(int width, int height, TextureFormat format,
                                                     const void* pixels, TextureOptions options) {
    return Texture::Make(nullptr, width, height, format, pixels, options);
}

std::unique_ptr<RenderTarget> NullRenderer::CreateRenderTarget(int width, int height) {
    return RenderTarget::Make(nullptr, width, height);
}

// The target is ignored. The caller's buffer must hold width * height * 4 bytes: a 2 x 1 region
// writes 8, with alpha at bytes 3 and 7.
void NullRenderer::ReadRegion(const RenderTarget*, PixelRect region, std::uint8_t* rgba) {
    std::size_t bytes = static_cast<std::size_t>(region.width) * region.height * 4;
    std::memset(rgba, 0, bytes);
    // Opaque black, like an empty frame on screen.
    for (std::size_t i = 3; i < bytes; i += 4)
        rgba[i] = 255;
}

}  // namespace render
