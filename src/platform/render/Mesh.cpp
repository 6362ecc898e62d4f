// Mesh upload: one interleaved vertex buffer, one index buffer, one vertex array per mesh.
#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/LayerLog.h"
#include "platform/render/GlContext.h"

namespace render {
namespace {

// The layout of one vertex in the GL buffer: offsets 0, 12, 24 and 32, with no padding. The
// attribute pointers in Make describe these same fields, so a change here must be matched there.
struct Vertex {
    float position[3];
    float normal[3];
    float uv[2];
    std::uint8_t color[4];
};
static_assert(sizeof(Vertex) == 36);

std::uint8_t ToByte(float v) {
    // Clamping comes first because a value outside 0..1 would not fit the byte; 0.5 becomes 127.5
    // and rounds to 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Indexes each non-empty attribute array by vertex without a length check, so the data must have
// passed Validate.
std::vector<Vertex> Interleave(const MeshData& data) {
    std::vector<Vertex> vertices(data.positions.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        Vertex& v = vertices[i];
        engine::Vec3 p = data.positions[i];
        engine::Vec3 n = data.normals.empty() ? engine::Vec3::Up() : data.normals[i];
        engine::Vec2 uv = data.uvs.empty() ? engine::Vec2{} : data.uvs[i];
        engine::Color c = data.colors.empty() ? engine::Color::White() : data.colors[i];
        v = {{p.x, p.y, p.z},
             {n.x, n.y, n.z},
             {uv.x, uv.y},
             {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}};
    }
    return vertices;
}

std::size_t gUploadedBytesAlive = 0;  // main thread only, as every mesh

const void* Offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

}  // namespace

// Validation comes first, since the bounds, the interleaving and the index narrowing below all
// rely on its result. Without a context the mesh keeps its counts and bounds but owns no GL
// objects.
std::unique_ptr<Mesh> Mesh::Make(std::shared_ptr<GlContext> context, const MeshData& data) {
    std::string problem = data.Validate();
    if (!problem.empty()) {
        LogError("cannot make a mesh: %s", problem.c_str());
        return nullptr;
    }
    std::unique_ptr<Mesh> mesh(new Mesh());
    mesh->vertexCount_ = data.positions.size();
    mesh->indexCount_ = data.indices.size();
    // 65536 vertices still fit 16-bit indices, as the highest index is then 65535.
    mesh->wideIndices_ = data.positions.size() > 65536;
    mesh->bounds_ = data.Bounds();
    if (!context) return mesh;
    if (!context->MakeCurrent()) {
        LogError("cannot make a mesh: the window's GL context is gone");
        return nullptr;
    }
    // The mesh shares ownership of the context, so it is still there when the destructor deletes
    // the buffers.
    mesh->context_ = std::move(context);
    const GlApi& gl = mesh->context_->gl;

    GLuint vao = 0, buffers[2] = {0, 0};
    gl.GenVertexArrays(1, &vao);
    gl.GenBuffers(2, buffers);
    mesh->vertexArray_ = vao;
    mesh->vertexBuffer_ = buffers[0];
    mesh->indexBuffer_ = buffers[1];

    // The vertex array records the index buffer binding and the attribute pointers, so it must be
    // bound before they are set.
    gl.BindVertexArray(vao);
    std::vector<Vertex> vertices = Interleave(data);
    gl.BindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                  GL_STATIC_DRAW);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    if (mesh->wideIndices_) {
        gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * 4),
                      data.indices.data(), GL_STATIC_DRAW);
    } else {
        // No index is cut short here: Validate has shown each to be below the vertex count, which
        // is at most 65536 on this branch.
        std::vector<std::uint16_t> narrow(data.indices.begin(), data.indices.end());
        gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(narrow.size() * 2), narrow.data(),
                      GL_STATIC_DRAW);
    }
    const GLsizei stride = sizeof(Vertex);
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, position)));
    gl.EnableVertexAttribArray(1);
    gl.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, normal)));
    gl.EnableVertexAttribArray(2);
    gl.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, uv)));
    gl.EnableVertexAttribArray(3);
    // GL_TRUE scales the bytes back to 0..1, so 255 reads as 1.0 in the shader.
    gl.VertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, Offset(offsetof(Vertex, color)));
    // A divisor of 1 moves these slots on once per instance instead of once per vertex.
    for (int i = 0; i < 5; ++i) {
        gl.EnableVertexAttribArray(kFirstInstanceAttribute + i);
        gl.VertexAttribDivisor(kFirstInstanceAttribute + i, 1);
    }
    // Unbound so that a later index buffer binding does not replace the one recorded in this mesh.
    gl.BindVertexArray(0);
    // A box of 24 vertices and 36 narrow indices counts 864 + 72 = 936 bytes.
    mesh->uploadedBytes_ =
        vertices.size() * sizeof(Vertex) + data.indices.size() * (mesh->wideIndices_ ? 4 : 2);
    gUploadedBytesAlive += mesh->uploadedBytes_;
    return mesh;
}

std::size_t Mesh::UploadedBytesAlive() {
    return gUploadedBytesAlive;
}

Mesh::~Mesh() {
    // Taken off before the context check, so the total stays right even when the GL objects can no
    // longer be deleted. A mesh made without a context subtracts 0.
    gUploadedBytesAlive -= uploadedBytes_;
    if (!context_ || !context_->MakeCurrent()) return;
    const GlApi& gl = context_->gl;
    GLuint vao = vertexArray_;
    GLuint buffers[2] = {vertexBuffer_, indexBuffer_};
    gl.DeleteVertexArrays(1, &vao);
    gl.DeleteBuffers(2, buffers);
}

}  // namespace render
