// Geometry uploaded once (vertex and index buffers in a vertex array) and drawn many times,
// usually instanced. Made by a Renderer from MeshData.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/render/MeshData.h"

namespace render {

struct GlContext;

class Mesh {
public:
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    std::size_t vertexCount() const { return vertexCount_; }
    std::size_t triangleCount() const { return indexCount_ / 3; }
    std::size_t indexCount() const { return indexCount_; }
    bool wideIndices() const { return wideIndices_; }  // 32-bit; 16-bit when the vertices fit
    const MeshBounds& bounds() const { return bounds_; }

    // The bytes of the vertex and index buffers of every mesh uploaded and alive (for the memory
    // figures of the benchmarks).
    static std::size_t UploadedBytesAlive();

    // The vertex array, for the renderer (0 under the null renderer).
    std::uint32_t glVertexArray() const { return vertexArray_; }

    // Attribute slots of the world shader; 4..8 are the per-instance matrix and colour that the
    // renderer points at its instance buffer before each draw.
    static constexpr int kFirstInstanceAttribute = 4;

private:
    friend class GlRenderer;
    friend class NullRenderer;

    // Uploads when `context` is set. Invalid data is logged and gives null.
    static std::unique_ptr<Mesh> Make(std::shared_ptr<GlContext> context, const MeshData& data);
    Mesh() = default;

    std::shared_ptr<GlContext> context_;
    std::uint32_t vertexArray_ = 0;
    std::uint32_t vertexBuffer_ = 0;
    std::uint32_t indexBuffer_ = 0;
    std::size_t vertexCount_ = 0;
    std::size_t indexCount_ = 0;
    bool wideIndices_ = false;
    std::size_t uploadedBytes_ = 0;
    MeshBounds bounds_;
};

}  // namespace render
