// Mesh builders and merging.
#include "platform/render/MeshData.h"

#include <cmath>
#include <cstdio>

namespace render {

using engine::Color;
using engine::Mat4;
using engine::Vec2;
using engine::Vec3;

namespace {

// One flat face from its corners in counter-clockwise order seen from outside; the normal
// follows from the winding.
void AddQuad(MeshData& mesh, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color) {
    // a = bottom-left, b = bottom-right, c = top-right, d = top-left, seen from outside.
    Vec3 normal = engine::Cross(b - a, d - a).Normalized();
    // When d coincides with a, as where a side narrows to a point, the first product is zero; the
    // corner at b then gives the same outward direction.
    if (normal.SqrLength() == 0) normal = engine::Cross(c - b, a - b).Normalized();
    // Taken before the corners are pushed, so the indices below count from this face's first
    // vertex.
    auto base = static_cast<std::uint32_t>(mesh.positions.size());
    const Vec3 corners[4] = {a, b, c, d};
    const Vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    // Each face gets four vertices of its own, because a shared corner could hold only one normal
    // and the edge would look smooth.
    for (int i = 0; i < 4; ++i) {
        mesh.positions.push_back(corners[i]);
        mesh.normals.push_back(normal);
        mesh.uvs.push_back(uvs[i]);
        mesh.colors.push_back(color);
    }
    // Splits the quad along a-c into (a, b, c) and (a, c, d), both keeping the winding of the
    // corners.
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        mesh.indices.push_back(base + i);
}

// The corners of a box-like solid: bottom ring b[0..3] and top ring t[0..3], both in the order
// (-x-z, -x+z, +x+z, +x-z), which turns clockwise seen from above; so each side reads
// (b[i], b[i+1], t[i+1], t[i]) counter-clockwise from outside.
void AddBoxSides(MeshData& mesh, const Vec3 (&b)[4], const Vec3 (&t)[4], Color color) {
    // Side 0 is the -x face, and the wrap in j closes the ring by joining corner 3 to corner 0.
    // With top and bottom this makes 6 quads: 24 vertices and 36 indices.
    for (int i = 0; i < 4; ++i) {
        int j = (i + 1) % 4;
        AddQuad(mesh, b[i], b[j], t[j], t[i], color);
    }
    AddQuad(mesh, t[0], t[1], t[2], t[3], color);  // top, seen from above
    // Read in reverse order, because the ring turns the other way when seen from below.
    AddQuad(mesh, b[0], b[3], b[2], b[1], color);  // bottom, seen from below
}

// The inverse transpose of the upper 3x3, up to a positive factor: its columns are cross
// products of the matrix columns. Enough to carry normals through any scale.
void NormalMatrix(const Mat4& m, Vec3 (&out)[3]) {
    // The matrix is stored by columns, so m[0..2] is where the x axis goes. With x scaled by 2 the
    // products are (1, 0, 0), (0, 2, 0) and (0, 0, 2), and the normal (1, 1, 0) turns to (1, 2,
    // 0), square to the stretched face.
    Vec3 c0{m.m[0], m.m[1], m.m[2]}, c1{m.m[4], m.m[5], m.m[6]}, c2{m.m[8], m.m[9], m.m[10]};
    out[0] = engine::Cross(c1, c2);
    out[1] = engine::Cross(c2, c0);
    out[2] = engine::Cross(c0, c1);
    // The products carry the determinant as a factor, which is negative for a mirroring matrix and
    // would turn the normals inwards. Negating all three leaves a positive factor, which the
    // caller removes by normalising.
    if (engine::Dot(c0, out[0]) < 0)
        for (Vec3& v : out)
            v = -v;
}

}  // namespace

MeshData MeshData::Box(Vec3 size, Color color) {
    Vec3 h = size * 0.5f;
    const Vec3 b[4] = {{-h.x, -h.y, -h.z}, {-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, -h.y, -h.z}};
    const Vec3 t[4] = {{-h.x, h.y, -h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}};
    MeshData mesh;
    AddBoxSides(mesh, b, t, color);
    return mesh;
}

// The y of each Vec2 here is a size or shift along z. Only the top ring moves by the offset, so
// the sides lean and AddQuad finds their normals from the corners.
MeshData MeshData::TaperedBox(Vec2 bottomSize, Vec2 topSize, float height, Color color, Vec2 topOffset) {
    float y = height * 0.5f;
    Vec2 hb = bottomSize * 0.5f, ht = topSize * 0.5f;
    float ox = topOffset.x, oz = topOffset.y;
    const Vec3 b[4] = {{-hb.x, -y, -hb.y}, {-hb.x, -y, hb.y}, {hb.x, -y, hb.y}, {hb.x, -y, -hb.y}};
    const Vec3 t[4] = {{ox - ht.x, y, oz - ht.y},
                       {ox - ht.x, y, oz + ht.y},
                       {ox + ht.x, y, oz + ht.y},
                       {ox + ht.x, y, oz - ht.y}};
    MeshData mesh;
    AddBoxSides(mesh, b, t, color);
    return mesh;
}

// Sides and caps have separate vertices, as their normals differ at the rim. That gives 4 *
// segments + 4 vertices and 12 * segments indices: 36 and 96 for 8 segments.
MeshData MeshData::Cylinder(float radius, float height, int segments, Color color) {
    if (segments < 3) segments = 3;
    MeshData mesh;
    float y = height * 0.5f;
    // Sides: a seam column repeated so the texture wraps once around.
    for (int i = 0; i <= segments; ++i) {
        // The angle starts at +z and turns towards +x. The last column lies where the first does
        // but has u = 1 instead of 0.
        float a = 2 * engine::kPi * static_cast<float>(i) / static_cast<float>(segments);
        Vec3 n{std::sin(a), 0, std::cos(a)};
        float u = static_cast<float>(i) / static_cast<float>(segments);
        for (int row = 0; row < 2; ++row) {
            mesh.positions.push_back({n.x * radius, row ? y : -y, n.z * radius});
            mesh.normals.push_back(n);
            mesh.uvs.push_back({u, row ? 0.0f : 1.0f});
            mesh.colors.push_back(color);
        }
    }
    // Column i holds its bottom vertex at 2 * i and its top one right after. The sides are the
    // first vertices of the mesh, so no base offset is added.
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(segments); ++i) {
        std::uint32_t b0 = 2 * i, t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
        for (std::uint32_t k : {b0, b1, t1, b0, t1, t0})
            mesh.indices.push_back(k);
    }
    // Caps: a centre and a ring each.
    for (int cap = 0; cap < 2; ++cap) {
        float cy = cap ? y : -y;
        Vec3 n{0, cap ? 1.0f : -1.0f, 0};
        auto center = static_cast<std::uint32_t>(mesh.positions.size());
        mesh.positions.push_back({0, cy, 0});
        mesh.normals.push_back(n);
        mesh.uvs.push_back({0.5f, 0.5f});
        mesh.colors.push_back(color);
        for (int i = 0; i < segments; ++i) {
            float a = 2 * engine::kPi * static_cast<float>(i) / static_cast<float>(segments);
            float s = std::sin(a), c = std::cos(a);
            mesh.positions.push_back({s * radius, cy, c * radius});
            mesh.normals.push_back(n);
            // The cap shows the round middle of the texture, with the +z rim point at v = 0, the
            // top row.
            mesh.uvs.push_back({0.5f + 0.5f * s, 0.5f - 0.5f * c});
            mesh.colors.push_back(color);
        }
        for (int i = 0; i < segments; ++i) {
            std::uint32_t p = center + 1 + static_cast<std::uint32_t>(i);
            // The last wedge wraps to the first ring vertex; unlike the sides, a cap has no
            // texture seam that needs a repeated vertex.
            std::uint32_t q = center + 1 + static_cast<std::uint32_t>((i + 1) % segments);
            // The ring runs from +z towards +x: (centre, p, q) faces up.
            if (cap) {
                for (std::uint32_t k : {center, p, q})
                    mesh.indices.push_back(k);
            } else {
                // Swapping p and q turns the bottom cap's triangles to face down.
                for (std::uint32_t k : {center, q, p})
                    mesh.indices.push_back(k);
            }
        }
    }
    return mesh;
}

MeshData MeshData::Quad(Vec2 size, Color color) {
    Vec2 h = size * 0.5f;
    // Seen from -Z (the side it faces), +x runs to the left.
    MeshData mesh;
    // The bottom-left corner seen from -Z is therefore at +x, and this order gives a normal of -Z.
    AddQuad(mesh, {h.x, -h.y, 0}, {-h.x, -h.y, 0}, {-h.x, h.y, 0}, {h.x, h.y, 0}, color);
    return mesh;
}

// Vertices are added behind the present ones and the part's indices are shifted to match, so
// triangles already here stay valid.
void MeshData::Append(const MeshData& part, const Mat4& transform) {
    std::size_t before = positions.size();
    std::size_t after = before + part.positions.size();
    // Keep every attribute array either empty or full length on both sides.
    auto fill = [&](auto& mine, const auto& theirs, auto value) {
        // Gives the earlier vertices a default when only the part has this attribute. Adding 4
        // coloured vertices to 24 without colours first makes 24 whites, for 28 in all. An empty
        // mesh has nothing to fill.
        if (mine.empty() && !theirs.empty() && before > 0) mine.assign(before, value);
    };
    fill(normals, part.normals, Vec3::Up());
    fill(uvs, part.uvs, Vec2{});
    fill(colors, part.colors, Color::White());

    Vec3 normalMatrix[3];
    NormalMatrix(transform, normalMatrix);
    positions.reserve(after);
    for (const Vec3& p : part.positions)
        positions.push_back(transform.TransformPoint(p));
    if (!normals.empty() || !part.normals.empty()) {
        normals.reserve(after);
        for (std::size_t i = 0; i < part.positions.size(); ++i) {
            Vec3 n = part.normals.empty() ? Vec3::Up() : part.normals[i];
            // Normalised again because the matrix columns grow with the scale of the transform.
            normals.push_back(
                (normalMatrix[0] * n.x + normalMatrix[1] * n.y + normalMatrix[2] * n.z).Normalized());
        }
    }
    if (!uvs.empty() || !part.uvs.empty()) {
        if (part.uvs.empty())
            uvs.resize(after, Vec2{});
        else
            uvs.insert(uvs.end(), part.uvs.begin(), part.uvs.end());
    }
    if (!colors.empty() || !part.colors.empty()) {
        if (part.colors.empty())
            colors.resize(after, Color::White());
        else
            colors.insert(colors.end(), part.colors.begin(), part.colors.end());
    }

    Vec3 c0{transform.m[0], transform.m[1], transform.m[2]};
    Vec3 c1{transform.m[4], transform.m[5], transform.m[6]};
    Vec3 c2{transform.m[8], transform.m[9], transform.m[10]};
    // A negative determinant means the transform mirrors, which reverses the winding of each
    // triangle; swapping two corners below turns it back outwards.
    bool mirrored = engine::Dot(c0, engine::Cross(c1, c2)) < 0;
    auto offset = static_cast<std::uint32_t>(before);
    indices.reserve(indices.size() + part.indices.size());
    // Takes whole triangles only; one or two indices left over at the end are not copied.
    for (std::size_t i = 0; i + 2 < part.indices.size(); i += 3) {
        std::uint32_t a = part.indices[i] + offset, b = part.indices[i + 1] + offset,
                      c = part.indices[i + 2] + offset;
        indices.push_back(a);
        indices.push_back(mirrored ? c : b);
        indices.push_back(mirrored ? b : c);
    }
}

MeshBounds MeshData::Bounds() const {
    MeshBounds bounds;
    if (positions.empty()) return bounds;
    // Starting from a real vertex keeps the origin out of the box of a mesh that lies away from
    // it.
    bounds.min = bounds.max = positions[0];
    for (const Vec3& p : positions) {
        bounds.min = {std::min(bounds.min.x, p.x), std::min(bounds.min.y, p.y), std::min(bounds.min.z, p.z)};
        bounds.max = {std::max(bounds.max.x, p.x), std::max(bounds.max.y, p.y), std::max(bounds.max.z, p.z)};
    }
    bounds.center = (bounds.min + bounds.max) * 0.5f;
    float r2 = 0;
    // Measured to the farthest vertex, not the box corner, which can give a tighter sphere: an
    // upright cylinder of radius 1 and height 2 gets about 1.41 instead of 1.73.
    for (const Vec3& p : positions)
        r2 = std::max(r2, (p - bounds.center).SqrLength());
    bounds.radius = std::sqrt(r2);
    return bounds;
}

// The checks stop at the first problem found. Mesh::Make calls this before it reads the data in
// any other way.
std::string MeshData::Validate() const {
    char text[160];
    std::size_t n = positions.size();
    if (n == 0 || indices.empty()) return "the mesh has no vertices or no triangles";
    if (indices.size() % 3 != 0) {
        std::snprintf(text, sizeof text, "%zu indices is not a whole number of triangles", indices.size());
        return text;
    }
    // Zero means the attribute is absent, which is allowed; any other length must match the
    // positions.
    auto badLength = [n](std::size_t size) { return size != 0 && size != n; };
    if (badLength(normals.size()) || badLength(uvs.size()) || badLength(colors.size())) {
        std::snprintf(text, sizeof text,
                      "attribute lengths differ: %zu positions, %zu normals, %zu uvs, %zu colours", n,
                      normals.size(), uvs.size(), colors.size());
        return text;
    }
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (indices[i] >= n) {
            std::snprintf(text, sizeof text, "index %zu points at vertex %u of %zu", i, indices[i], n);
            return text;
        }
    }
    // One infinite or NaN coordinate would spoil the bounds of the whole mesh.
    for (const Vec3& p : positions) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return "a vertex position is not a finite number";
    }
    return {};
}

}  // namespace render
