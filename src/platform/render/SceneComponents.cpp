#include "platform/render/SceneComponents.h"

#include <atomic>

#include "platform/render/Mesh.h"

namespace render {

namespace {
// Assets are made while loading and dropped on the main thread, but some are built by statics
// that any thread may reach first.
std::atomic<std::size_t> gDataBytesAlive{0};

std::size_t DataBytes(const MeshData& d) {
    return d.positions.capacity() * sizeof(engine::Vec3) + d.normals.capacity() * sizeof(engine::Vec3) +
           d.uvs.capacity() * sizeof(engine::Vec2) + d.colors.capacity() * sizeof(engine::Color) +
           d.indices.capacity() * sizeof(std::uint32_t);
}
}  // namespace

MeshAsset::MeshAsset(MeshData d) : data(std::move(d)) {
    gDataBytesAlive += DataBytes(data);
}
MeshAsset::~MeshAsset() {
    gDataBytesAlive -= DataBytes(data);
}
std::size_t MeshAsset::DataBytesAlive() {
    return gDataBytesAlive;
}

Camera SceneCamera::Describe() const {
    Camera c;
    const engine::Quat rotation = transform().rotation();
    c.view = engine::Mat4::View(transform().position() + rotation * viewOffset, rotation);
    c.projection = projection;
    c.fieldOfView = fieldOfView;
    c.orthographicSize = orthographicSize;
    c.nearClip = nearClip;
    c.farClip = farClip;
    c.viewport = viewport;
    c.clear = clear;
    c.clearColor = clearColor;
    c.depth = depth;
    c.layerMask = layerMask;
    c.target = target;
    return c;
}

}  // namespace render
