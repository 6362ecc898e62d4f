// Geometry on the CPU side, with the builders our low-poly models are made of: boxes,
// cylinders, tapered boxes (bodies, limbs, cars) and quads (blob shadows, signs, sky panels).
// A character or a segment is a few builder parts merged with Append into one mesh, so it
// costs one draw call.
//
// Conventions: a front face winds counter-clockwise around its outward normal (the cross
// product (b - a) x (c - a) points outwards); texture v = 0 is the image's first (top) row.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace render {

struct MeshBounds {
    engine::Vec3 min, max;
    engine::Vec3 center;  // of the box
    float radius = 0;     // of the sphere around `center` that holds every vertex
};

struct MeshData {
    // `normals`, `uvs` and `colors` are either empty or as long as `positions`. Missing ones
    // read as up, (0, 0) and white.
    std::vector<engine::Vec3> positions;
    std::vector<engine::Vec3> normals;
    std::vector<engine::Vec2> uvs;
    std::vector<engine::Color> colors;
    std::vector<std::uint32_t> indices;  // triangles; uploaded as 16-bit when the vertices allow

    // A box of `size` centred on the origin, flat-shaded.
    static MeshData Box(engine::Vec3 size, engine::Color color = engine::Color::White());
    // Upright along Y, centred on the origin, with smooth sides and flat caps; at least 3 segments.
    static MeshData Cylinder(float radius, float height, int segments,
                             engine::Color color = engine::Color::White());
    // A box whose bottom (x, z size at y = -height / 2) and top (at +height / 2) differ; the top
    // may be shifted by `topOffset` in x and z. Flat-shaded.
    static MeshData TaperedBox(engine::Vec2 bottomSize, engine::Vec2 topSize, float height,
                               engine::Color color = engine::Color::White(), engine::Vec2 topOffset = {});
    // A quad of `size` in the XY plane centred on the origin, facing -Z.
    static MeshData Quad(engine::Vec2 size, engine::Color color = engine::Color::White());

    // Adds `part` moved by `transform`; normals follow (non-uniform scale included) and a
    // mirroring transform keeps its faces turned outwards.
    void Append(const MeshData& part, const engine::Mat4& transform = engine::Mat4::Identity());

    std::size_t vertexCount() const { return positions.size(); }
    std::size_t triangleCount() const { return indices.size() / 3; }
    MeshBounds Bounds() const;

    // Empty when the data can be uploaded; otherwise what is wrong with it.
    std::string Validate() const;
};

}  // namespace render
