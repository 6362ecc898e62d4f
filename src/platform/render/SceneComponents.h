// The 3D side of scene objects: a mesh renderer (a shared mesh and material, tinted per object)
// and a camera. The scene renderer gathers them from the active objects each frame.
#pragma once

#include <memory>

#include "platform/engine/Behaviour.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "platform/render/Material.h"
#include "platform/render/MeshData.h"
#include "platform/render/Texture.h"
#include "platform/render/WorldLook.h"

namespace render {

class Mesh;

// Mesh data shared by every object that shows it, uploaded on first draw: again when another
// renderer draws it (a game booted twice in one process), whose GL context has none of the first
// one's objects.
struct MeshAsset {
    explicit MeshAsset(MeshData d);
    MeshData data;
    mutable std::unique_ptr<Mesh> gpu;    // made by the scene renderer
    mutable std::uint64_t gpuMadeBy = 0;  // the Renderer::serial() that made it
    // Drawn instead when the whole object lies farther ahead than `distantFrom`: the same thing
    // with what a few pixels cannot show left out (see DrawItem::distant), with its own material
    // if `distantMaterial` is set.
    std::shared_ptr<const MeshAsset> distant;
    std::shared_ptr<Material> distantMaterial;
    float distantFrom = 0;
    ~MeshAsset();
    // The bytes the data of every asset alive holds (for the memory figures of the benchmarks).
    static std::size_t DataBytesAlive();
};

using MeshAssetPtr = std::shared_ptr<const MeshAsset>;

// A picture for a material (Material::picture), uploaded like a mesh asset.
struct TextureAsset {
    Image image;
    TextureOptions options;
    mutable std::unique_ptr<Texture> gpu;
    mutable std::uint64_t gpuMadeBy = 0;
};
using MaterialPtr = std::shared_ptr<Material>;

inline MeshAssetPtr MakeMeshAsset(MeshData data) {
    return std::make_shared<const MeshAsset>(std::move(data));
}

class MeshRenderer : public engine::BehaviourT<MeshRenderer> {
public:
    MeshAssetPtr mesh;
    MaterialPtr material;
    engine::Color tint = engine::Color::White();
    std::int32_t sortKey = 0;
};

// A camera on an object: it looks down the object's forward axis.
class SceneCamera : public engine::BehaviourT<SceneCamera> {
public:
    Projection projection = Projection::perspective;
    float fieldOfView = 60;
    float orthographicSize = 5;
    float nearClip = 0.3f;
    float farClip = 1000;
    ViewRect viewport;
    ClearFlags clear = ClearFlags::colorAndDepth;
    engine::Color clearColor = engine::Color::Black();
    float depth = 0;
    std::uint32_t layerMask = 0xFFFFFFFFu;
    const RenderTarget* target = nullptr;
    // The scene's linear fog as this camera sees it (start and end may be moved at run time).
    Fog fog;
    // The bend of the world as this camera sees it; all zero draws it flat.
    CurvedWorld curve;
    // The sun and the shade of what this camera shows (a scene's look may change them).
    DirectionalLight light;
    // Moves the picture without moving the camera (a shake): added to the camera's place in its
    // own axes when it is drawn. Nothing that reads the camera's transform sees it.
    engine::Vec3 viewOffset;

    // What the renderer needs for this camera now.
    Camera Describe() const;
};

}  // namespace render
