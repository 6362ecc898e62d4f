// Grouping and ordering of draw items.
#include "platform/render/SceneBatcher.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace render {
namespace {

using engine::Mat4;
using engine::Vec3;

// The matrix lies in memory column by column, four floats each, so column c starts at m[c * 4].
// Columns 0 to 2 are the basis; the fourth float of each is left out.
Vec3 Column(const Mat4& m, int c) {
    return {m.m[c * 4], m.m[c * 4 + 1], m.m[c * 4 + 2]};
}

// The triple product of the basis columns. Its sign tells handedness: scale (-1, 1, 1) gives -1,
// while two negative axes cancel out to a positive result.
float Determinant3(const Mat4& m) {
    return engine::Dot(Column(m, 0), engine::Cross(Column(m, 1), Column(m, 2)));
}

// Compares squared lengths so that one root is enough: scale (1, 3, 2) gives 3.
float LargestScale(const Mat4& m) {
    return std::sqrt(
        std::max({Column(m, 0).SqrLength(), Column(m, 1).SqrLength(), Column(m, 2).SqrLength()}));
}

// The side planes of a perspective view, as the sine and cosine of the half angles: a sphere at
// view-space (x, y, -depth) is out when x * cos - depth * sin > radius on either side.
struct SidePlanes {
    bool on = false;
    float sinX = 0, cosX = 1, sinY = 0, cosY = 1;

    SidePlanes(const Camera& camera, float aspect) {
        // Written as a negated comparison so that a NaN aspect turns the side test off too, as 0
        // does.
        if (camera.projection != Projection::perspective || !(aspect > 0)) return;
        const float tanY = std::tan(0.5f * camera.fieldOfView * engine::kDegToRad);
        const float tanX = tanY * aspect;
        if (!(tanY > 0) || !std::isfinite(tanX)) return;
        on = true;
        // Cosine and sine follow from the tangent alone. At 90 degrees and aspect 1 all four are
        // about 0.707: a sphere at x = 12, depth 10, radius 1 gives 8.49 - 7.07 = 1.41 > 1 and is
        // out.
        cosY = 1 / std::sqrt(1 + tanY * tanY), sinY = tanY * cosY;
        cosX = 1 / std::sqrt(1 + tanX * tanX), sinX = tanX * cosX;
    }
    bool Out(Vec3 center, float depth, float radius) const {
        return std::abs(center.x) * cosX - depth * sinX > radius ||
               std::abs(center.y) * cosY - depth * sinY > radius;
    }
};

}  // namespace

void SceneBatcher::Build(const Camera& camera, std::span<const DrawItem> items, float fogStart, float aspect,
                         const CurvedWorld& curve) {
    // Clearing keeps the vectors' capacity, so later frames of similar size reuse the memory.
    opaque_.clear();
    transparent_.clear();
    groups_.clear();
    batches_.clear();
    instances_.clear();
    triangles_ = 0;
    rejected_ = 0;

    const bool viewMirrored = Determinant3(camera.view) < 0;
    const float viewScale = LargestScale(camera.view);
    const SidePlanes sides(camera, aspect);
    const bool bends = !curve.isOff();
    for (std::uint32_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        if (!item.mesh || !item.material) {
            ++rejected_;
            continue;
        }
        if (!camera.SeesLayer(item.layer)) continue;
        const MeshBounds& bounds = item.mesh->bounds();
        Vec3 center = camera.view.TransformPoint(item.world.TransformPoint(bounds.center));
        // The view looks down negative z, so depth grows ahead of the camera.
        float depth = -center.z;
        float radius = bounds.radius * LargestScale(item.world) * viewScale;
        if (!(depth + radius >= camera.nearClip && depth - radius <= camera.farClip)) continue;  // NaN too
        // The vertex shader lays billboards out itself, streak tails included, so the mesh's own
        // sphere does not tell how far they reach sideways.
        if (sides.on && !item.material->billboard) {
            Vec3 at = center;
            float reach = radius;
            if (bends && item.material->curved) {
                const engine::Vec2 middle = curve.Offset(depth);
                const engine::Vec2 nearEnd = curve.Offset(depth - radius),
                                   farEnd = curve.Offset(depth + radius);
                at.x += middle.x;
                at.y += middle.y;
                // One growth serves both axes, so the largest shift counts: x bends of 1, 4 and 9
                // at near end, middle and far end add 5 to the radius.
                reach += std::max({std::abs(nearEnd.x - middle.x), std::abs(farEnd.x - middle.x),
                                   std::abs(nearEnd.y - middle.y), std::abs(farEnd.y - middle.y)});
            }
            if (sides.Out(at, depth, reach)) continue;
        }
        // A mirrored object under a mirrored view comes out the right way round, so only a
        // difference between the two flips the winding.
        bool mirrored = (Determinant3(item.world) < 0) != viewMirrored;
        // The sphere's nearest point decides: with distantFrom 50 and radius 10, depth 55 keeps
        // the near mesh (45) and depth 61 switches (51).
        const bool far = item.distant && depth - radius > item.distantFrom;
        const Mesh* mesh = far ? item.distant : item.mesh;
        const Material* material = far && item.distantMaterial ? item.distantMaterial : item.material;
        // Fog and transparency are read from the material chosen above, so an item may change
        // batch or list when it turns distant. An infinite fogStart makes this false.
        bool fogged = material->fog && depth + radius > fogStart;
        Entry entry{mesh, material, item.sortKey, depth, i, mirrored, fogged};
        (material->transparent ? transparent_ : opaque_).push_back(entry);
    }

    // Opaque: gather runs of equal sort key and batch, then order the runs.
    std::less<const void*> before;
    // Batch fields come before depth so that equal batches lie side by side with their nearest
    // entry first. std::less gives unrelated pointers a proper order, and the item index settles
    // ties, as std::sort is not stable.
    std::sort(opaque_.begin(), opaque_.end(), [&](const Entry& a, const Entry& b) {
        if (a.sortKey != b.sortKey) return a.sortKey < b.sortKey;
        if (a.material != b.material) return before(a.material, b.material);
        if (a.mesh != b.mesh) return before(a.mesh, b.mesh);
        if (a.mirrored != b.mirrored) return b.mirrored;
        if (a.fogged != b.fogged) return b.fogged;
        if (a.depth != b.depth) return a.depth < b.depth;
        return a.item < b.item;
    });
    for (std::uint32_t i = 0; i < opaque_.size();) {
        std::uint32_t j = i + 1;
        while (j < opaque_.size() && opaque_[j].sortKey == opaque_[i].sortKey &&
               opaque_[j].SameBatchAs(opaque_[i]))
            ++j;
        groups_.push_back({i, j - i});
        i = j;
    }
    // Each run's first entry is its nearest and stands for the whole run. Only the groups move;
    // opaque_ must stay as it is, because they hold indices into it.
    std::sort(groups_.begin(), groups_.end(), [&](const Group& a, const Group& b) {
        const Entry& ea = opaque_[a.first];
        const Entry& eb = opaque_[b.first];
        if (ea.sortKey != eb.sortKey) return ea.sortKey < eb.sortKey;
        if (ea.depth != eb.depth) return ea.depth < eb.depth;
        return ea.item < eb.item;
    });
    for (const Group& group : groups_)
        AddInstances(items, &opaque_[group.first], group.count);
    // Taken before any transparent batch is added; with none to come it equals the batch count.
    transparentFrom_ = batches_.size();

    // Transparent: far to near; equal depths keep the submitted order.
    std::sort(transparent_.begin(), transparent_.end(), [](const Entry& a, const Entry& b) {
        if (a.sortKey != b.sortKey) return a.sortKey < b.sortKey;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.item < b.item;
    });
    for (std::uint32_t i = 0; i < transparent_.size(); ++i) {
        const Entry& e = transparent_[i];
        // Only direct neighbours may join, or the back to front order would break: A A B A becomes
        // three batches of 2, 1 and 1.
        bool join = i > 0 && e.SameBatchAs(transparent_[i - 1]);
        AddInstances(items, &e, 1);
        if (join) {
            // The instance just added directly follows the previous batch's range, so dropping its
            // own batch and raising that count is enough to cover it.
            batches_.pop_back();
            ++batches_.back().instanceCount;
        }
    }
}

// Needs at least one entry, and all entries must agree in SameBatchAs, since the first one speaks
// for the batch.
void SceneBatcher::AddInstances(std::span<const DrawItem> items, const Entry* entries, std::uint32_t count) {
    SceneBatch batch;
    batch.mesh = entries[0].mesh;
    batch.material = entries[0].material;
    batch.mirrored = entries[0].mirrored;
    batch.fogged = entries[0].fogged;
    batch.firstInstance = static_cast<std::uint32_t>(instances_.size());
    batch.instanceCount = count;

    const Material& material = *batch.material;
    const bool turns = material.HasFloat(Material::kRotation);
    const Mat4 turn =
        turns ? Mat4::Rotation(engine::Quat::AngleAxis(material.GetFloat(Material::kRotation), Vec3::Up()))
              : Mat4::Identity();
    const engine::Color base = material.color;
    for (std::uint32_t k = 0; k < count; ++k) {
        const DrawItem& item = items[entries[k].item];
        SceneInstance instance;
        if (turns) {
            // Turn in place: rotate the basis, keep the position.
            Mat4 world = turn * item.world;
            // The product also swings the translation around the world's origin, which would carry
            // an item at (5, 0, 0) off its place, so the original position is put back.
            std::memcpy(world.m + 12, item.world.m + 12, 3 * sizeof(float));
            std::memcpy(instance.world, world.m, sizeof instance.world);
        } else {
            // All 16 floats are copied, bottom row included, because the billboard shader reads
            // the streak from there.
            std::memcpy(instance.world, item.world.m, sizeof instance.world);
        }
        // The tint is multiplied in per instance, so items of different tints can still share a
        // batch.
        instance.color[0] = base.r * item.tint.r;
        instance.color[1] = base.g * item.tint.g;
        instance.color[2] = base.b * item.tint.b;
        instance.color[3] = base.a * item.tint.a;
        instances_.push_back(instance);
    }
    triangles_ += batch.mesh->triangleCount() * count;
    batches_.push_back(batch);
}

}  // namespace render
