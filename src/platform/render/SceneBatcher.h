// Turns one camera's draw items into the draw calls the GL renderer makes, with no GL of its
// own, so the null renderer counts exactly the calls a real frame would make.
//
// Opaque items are grouped by (mesh, material) into instanced batches, groups in order of
// sort key and then from near to far (by their nearest item), and each batch's instances near
// to far too: what stands in front is drawn first, so a software rasterizer's depth test
// skips what it hides instead of shading it and drawing over it. Equal depths keep the
// submitted order.
// Transparent items are sorted back to front within each sort key; neighbours that share a
// mesh and material still go out together. Items not on the camera's layers, or wholly in
// front of its near or beyond its far plane, are dropped; so are those wholly left, right,
// above or below a perspective camera's view, once moved as the curved world bends them (their
// bounding sphere at the bend of its middle, grown by how much more or less its near and far
// ends bend), which at a runner's camera is most of the roadside out of the picture.
//
// An item with a distant mesh (DrawItem::distant) lying wholly beyond its distance is drawn with
// that mesh (and its own material, if it names one), in batches of its own.
//
// Items wholly nearer than the fog's start go in batches of their own that skip the fog: it
// would not change their pixels, and on a software rasterizer it is a good part of their cost.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/DrawItem.h"
#include "platform/render/WorldLook.h"

namespace render {

// What the vertex shader reads per instance.
struct SceneInstance {
    float world[16];
    float color[4];  // material colour x tint
};

struct SceneBatch {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    std::uint32_t firstInstance = 0;
    std::uint32_t instanceCount = 0;
    bool mirrored = false;  // drawn with the opposite winding as front
    bool fogged = false;    // some of it may lie in the fog
};

class SceneBatcher {
public:
    // `fogStart`: where the fog begins for materials that take it; infinity when there is none.
    // `aspect`: the view's width over its height, for the side test (0: no side test); `curve`:
    // the bend the vertex shader gives curved materials.
    void Build(const Camera& camera, std::span<const DrawItem> items, float fogStart, float aspect = 0,
               const CurvedWorld& curve = {});

    std::span<const SceneBatch> batches() const { return batches_; }
    std::span<const SceneInstance> instances() const { return instances_; }
    std::size_t transparentFrom() const { return transparentFrom_; }  // index of the first blended batch
    std::size_t triangles() const { return triangles_; }
    std::size_t rejected() const { return rejected_; }  // items without mesh or material

private:
    struct Entry {
        const Mesh* mesh;
        const Material* material;
        std::int32_t sortKey;
        float depth;
        std::uint32_t item;
        bool mirrored;
        bool fogged;

        bool SameBatchAs(const Entry& o) const {
            return mesh == o.mesh && material == o.material && mirrored == o.mirrored && fogged == o.fogged;
        }
    };
    struct Group {
        std::uint32_t first, count;
    };

    void AddInstances(std::span<const DrawItem> items, const Entry* entries, std::uint32_t count);

    std::vector<Entry> opaque_, transparent_;
    std::vector<Group> groups_;
    std::vector<SceneBatch> batches_;
    std::vector<SceneInstance> instances_;
    std::size_t transparentFrom_ = 0;
    std::size_t triangles_ = 0;
    std::size_t rejected_ = 0;
};

}  // namespace render
