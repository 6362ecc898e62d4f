// Mesh builders and merging: faces must wind outwards (or back-face culling eats them) and
// normals must follow any transform a model part is placed with.
#include "platform/render/MeshData.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace render {
namespace {

using engine::Color;
using engine::Mat4;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;

// For a convex solid around `inside`: every triangle's winding normal points away from it,
// and every stored normal leans the same way as its triangle.
void ExpectOutwardFaces(const MeshData& mesh, Vec3 inside, const std::string& name) {
    // This ASSERT leaves just this helper, so the caller goes on to its next solid. It has to come
    // first, because the loop below uses the indices to reach into positions and normals without a
    // range check.
    ASSERT_EQ(mesh.Validate(), "") << name;
    // Adding 2 on the left avoids size() - 2, which would wrap to a huge unsigned number for an
    // empty index list.
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        Vec3 a = mesh.positions[mesh.indices[t]], b = mesh.positions[mesh.indices[t + 1]],
             c = mesh.positions[mesh.indices[t + 2]];
        // The cross product is left unnormalised since its sign is what matters. A triangle with
        // no area gives a zero vector, so the strict comparisons below fail it as well.
        Vec3 winding = engine::Cross(b - a, c - a);
        Vec3 centroid = (a + b + c) / 3.0f;
        EXPECT_GT(engine::Dot(winding, centroid - inside), 0) << name << " triangle " << t / 3;
        for (std::size_t k = 0; k < 3; ++k) {
            Vec3 n = mesh.normals[mesh.indices[t + k]];
            EXPECT_NEAR(n.Length(), 1.0f, 1e-4f) << name;
            EXPECT_GT(engine::Dot(n, winding), 0) << name << " triangle " << t / 3;
        }
    }
}

// Positions, normals and triangles of one merged part, renumbered from 0.
MeshData Slice(const MeshData& mesh, std::size_t firstVertex, std::size_t vertices, std::size_t firstIndex,
               std::size_t indices) {
    MeshData part;
    // Positions and normals are the attributes taken over; colours stay empty, and Validate() has
    // to accept a mesh without them. The ranges must lie inside the mesh, as the iterators are not
    // checked.
    part.positions.assign(mesh.positions.begin() + firstVertex,
                          mesh.positions.begin() + firstVertex + vertices);
    part.normals.assign(mesh.normals.begin() + firstVertex, mesh.normals.begin() + firstVertex + vertices);
    // An index that points before firstVertex wraps to a huge unsigned value here, so a triangle
    // that strays into another part shows up as out of range in Validate().
    for (std::size_t i = firstIndex; i < firstIndex + indices; ++i)
        part.indices.push_back(mesh.indices[i] - static_cast<std::uint32_t>(firstVertex));
    return part;
}

TEST(MeshDataTest, BuildersMakeClosedOutwardFacingSolids) {
    struct Case {
        const char* name;
        MeshData mesh;
        std::size_t triangles;
    };
    // A cylinder has two triangles per segment around its side and one per segment in each cap, so
    // 8 segments give 16 + 16 = 32. Asking for 1 segment must be raised to 3, the fewest that
    // enclose a volume, giving 12.
    const Case cases[] = {
        {"box", MeshData::Box({2, 4, 6}), 12},
        {"cylinder", MeshData::Cylinder(0.5f, 2, 8), 8 * 2 + 8 * 2},
        {"cylinder with too few segments", MeshData::Cylinder(1, 1, 1), 3 * 2 + 3 * 2},
        {"tapered box", MeshData::TaperedBox({2, 1}, {1, 0.5f}, 3), 12},
        {"leaning tapered box", MeshData::TaperedBox({1, 1}, {0.5f, 0.5f}, 2, Color::White(), {0.2f, -0.1f}),
         12},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.mesh.triangleCount(), c.triangles) << c.name;
        // The origin has to lie strictly inside each solid. If a builder put its base at height 0
        // instead of centring the shape, the base triangles would give a dot product of 0 and
        // fail.
        ExpectOutwardFaces(c.mesh, {0, 0, 0}, c.name);
    }
}

TEST(MeshDataTest, BoxBoundsAndQuadFacing) {
    MeshBounds bounds = MeshData::Box({2, 4, 6}).Bounds();
    EXPECT_EQ(bounds.min, Vec3(-1, -2, -3));
    EXPECT_EQ(bounds.max, Vec3(1, 2, 3));
    // The radius reaches a corner: the half extents are 1, 2 and 3, and 1 + 4 + 9 = 14.
    EXPECT_NEAR(bounds.radius, std::sqrt(14.0f), 1e-5f);

    MeshData quad = MeshData::Quad({2, 1}, Color(1, 0, 0));
    ASSERT_EQ(quad.triangleCount(), 2u);
    for (std::size_t t = 0; t < 6; t += 3) {
        Vec3 a = quad.positions[quad.indices[t]], b = quad.positions[quad.indices[t + 1]],
             c = quad.positions[quad.indices[t + 2]];
        EXPECT_LT(engine::Cross(b - a, c - a).z, 0) << "a quad faces -Z";
    }
    for (const Vec3& n : quad.normals)
        EXPECT_EQ(n, Vec3(0, 0, -1));
    for (const Color& c : quad.colors)
        EXPECT_EQ(c, Color(1, 0, 0));
}

TEST(MeshDataTest, AppendPlacesPartsAndKeepsMirroredPartsOutward) {
    // A body and a limb mirrored to the other side with a squashing scale, as a character is
    // put together.
    Mat4 place = Mat4::TRS({3, 1, 0}, Quat::Euler({0, 30, 10}), {-1, 2, 0.5f});
    MeshData limb = MeshData::TaperedBox({1, 1}, {0.6f, 0.6f}, 2);
    MeshData merged = MeshData::Box({1, 1, 1});
    // The scale (-1, 2, 0.5) has a negative determinant, which turns the winding round, so Append
    // must swap the corner order to keep faces outward. Being uneven, it also tilts normals off
    // their faces unless they go through the inverse transpose and are normalised again.
    merged.Append(limb, place);

    ASSERT_EQ(merged.Validate(), "");
    // A box has 24 vertices rather than 8 because each of its 6 faces keeps 4 corners with its own
    // normal. Its 12 triangles use 36 indices, hence the offsets 24 and 36 below.
    EXPECT_EQ(merged.vertexCount(), 24u + limb.vertexCount());
    EXPECT_EQ(merged.triangleCount(), 12u + limb.triangleCount());
    EXPECT_EQ(merged.positions[24], place.TransformPoint(limb.positions[0]));

    ExpectOutwardFaces(Slice(merged, 0, 24, 0, 36), {0, 0, 0}, "body");
    MeshData placedLimb = Slice(merged, 24, limb.vertexCount(), 36, limb.indices.size());
    // The inside point must go through the same transform as the limb, which no longer surrounds
    // the origin after being moved.
    ExpectOutwardFaces(placedLimb, place.TransformPoint({0, 0, 0}), "mirrored limb");
}

TEST(MeshDataTest, AppendFillsAttributesOneSideLacks) {
    MeshData bare;
    bare.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    bare.indices = {0, 1, 2};
    MeshData merged = MeshData::Quad({1, 1}, Color(0, 1, 0));
    merged.Append(bare);
    merged.Append(MeshData::Quad({1, 1}, Color(0, 0, 1)));
    ASSERT_EQ(merged.Validate(), "");
    // The parts add 4, 3 and 4 vertices: 0 to 3 are green, 4 to 6 come from the bare triangle and
    // are filled with white, and 7 to 10 are blue.
    ASSERT_EQ(merged.colors.size(), 11u);
    EXPECT_EQ(merged.colors[3], Color(0, 1, 0));
    EXPECT_EQ(merged.colors[4], Color::White());
    EXPECT_EQ(merged.colors[7], Color(0, 0, 1));
    // The first quad owns indices 0 to 5, so entry 6 is the bare triangle's 0 shifted by the 4
    // vertices before it. The last quad is shifted by 4 + 3 = 7, which takes its corner 3 to 10.
    EXPECT_EQ(merged.indices[6], 4u);
    EXPECT_EQ(merged.indices.back(), 10u);

    MeshData grown = bare;  // the part brings colours the mesh did not have
    grown.Append(MeshData::Quad({1, 1}, Color(1, 0, 0)));
    // The three vertices already there must receive colours as well; otherwise there would be 4
    // colours for 7 vertices and Validate() would report differing lengths.
    ASSERT_EQ(grown.Validate(), "");
    EXPECT_EQ(grown.colors[0], Color::White());
    EXPECT_EQ(grown.colors[3], Color(1, 0, 0));
}

TEST(MeshDataTest, ValidateNamesWhatIsWrong) {
    struct Case {
        const char* name;
        std::function<void(MeshData&)> spoil;
        const char* mentions;
    };
    const Case cases[] = {
        {"index past the end", [](MeshData& m) { m.indices[4] = 99; }, "index 4"},
        {"stray index", [](MeshData& m) { m.indices.push_back(0); }, "whole number of triangles"},
        {"short normals", [](MeshData& m) { m.normals.pop_back(); }, "lengths differ"},
        {"nan position", [](MeshData& m) { m.positions[2].y = std::nanf(""); }, "finite"},
        {"empty", [](MeshData& m) { m = MeshData(); }, "no vertices"},
    };
    for (const Case& c : cases) {
        // Each case spoils a fresh box, so a fault from one case cannot hide the message of the
        // next.
        MeshData mesh = MeshData::Box({1, 1, 1});
        c.spoil(mesh);
        EXPECT_NE(mesh.Validate().find(c.mentions), std::string::npos) << c.name << ": " << mesh.Validate();
    }
}

}  // namespace
}  // namespace render
