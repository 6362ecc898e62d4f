/*
 * Tests a rotated box by carrying the ray or the sphere's centre into the box's own axes, where it
 * spans plus and minus halfExtents around the origin. A unit rotation keeps lengths, so distances
 * need no conversion and only the hit normal is turned back to world space.
 */
#include "platform/physics/BoxFrame.h"

#include <cmath>
#include <limits>

namespace physics {

using engine::Vec3;

namespace {
float Axis(Vec3 v, int i) {
    return i == 0 ? v.x : i == 1 ? v.y : v.z;
}
Vec3 UnitAxis(int i, float sign) {
    return i == 0 ? Vec3{sign, 0, 0} : i == 1 ? Vec3{0, sign, 0} : Vec3{0, 0, sign};
}
}  // namespace

bool BoxFrame::Raycast(Vec3 origin, Vec3 direction, float maxDistance, float& distance, Vec3& normal) const {
    const engine::Quat toLocal = rotation.Inverse();
    const Vec3 o = toLocal * (origin - center);
    const Vec3 d = toLocal * direction;
    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    float enterSign = 0;
    // Each axis gives the stretch of ray between two opposite faces; the ray is inside where all
    // three overlap, from the latest entry to the earliest exit. With half extent 1, start -3 and
    // direction +1, t0 is 2 and t1 is 4.
    for (int i = 0; i < 3; ++i) {
        const float oi = Axis(o, i), di = Axis(d, i), hi = Axis(halfExtents, i);
        // Too small to divide by: the ray stays at the same depth between these faces, so the axis
        // either rules out a hit or sets no limit.
        if (std::fabs(di) < 1e-12f) {
            if (oi < -hi || oi > hi) return false;  // parallel to this slab and outside it
            continue;
        }
        float t0 = (-hi - oi) / di;
        float t1 = (hi - oi) / di;
        // Entering through the face the ray points into: the -face when moving towards +.
        const float sign = di > 0 ? -1.0f : 1.0f;
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > enter) {
            enter = t0;
            enterAxis = i;
            enterSign = sign;
        }
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    // A negative entry means the box is behind the start or the start is inside it. On a miss
    // `distance` and `normal` keep their old values.
    if (enterAxis < 0 || enter < 0 || enter > maxDistance) return false;
    distance = enter;
    normal = rotation * UnitAxis(enterAxis, enterSign);
    return true;
}

bool BoxFrame::TouchesSphere(Vec3 sphereCenter, float radius) const {
    const Vec3 c = rotation.Inverse() * (sphereCenter - center);
    // The clamp finds the box's nearest point, and a centre inside the box is its own nearest
    // point. Half extents must not be negative, since std::clamp needs ordered limits.
    const Vec3 nearest{std::clamp(c.x, -halfExtents.x, halfExtents.x),
                       std::clamp(c.y, -halfExtents.y, halfExtents.y),
                       std::clamp(c.z, -halfExtents.z, halfExtents.z)};
    return (c - nearest).SqrLength() <= radius * radius;
}

Bounds BoxFrame::bounds() const {
    // Each world axis spans the absolute projections of the three rotated half axes.
    const Vec3 ax = rotation * Vec3{halfExtents.x, 0, 0};
    const Vec3 ay = rotation * Vec3{0, halfExtents.y, 0};
    const Vec3 az = rotation * Vec3{0, 0, halfExtents.z};
    // A cube of half extent 0.5 turned 45 degrees about y reaches 0.354 + 0.354, about 0.707,
    // along x.
    const Vec3 e{std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x),
                 std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
                 std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z)};
    return {center - e, center + e};
}

}  // namespace physics
