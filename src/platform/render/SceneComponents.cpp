#include "platform/render/SceneComponents.h"

#include "platform/render/Mesh.h"

namespace render {

MeshAsset::MeshAsset(MeshData d) : data(std::move(d)) {}
MeshAsset::~MeshAsset() = default;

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
