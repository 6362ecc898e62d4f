// A box placed in the world (centre, rotation, half extents) and the exact tests the queries run
// on it: the ray entry point, sphere contact and the axis-aligned bounds. Bullet's broadphase finds
// the candidates; these tests decide, so hit points are exact however long the ray is.
#pragma once

#include "platform/engine/Math.h"
#include "platform/physics/Bounds.h"

namespace physics {

struct BoxFrame {
    engine::Vec3 center;
    engine::Quat rotation;
    engine::Vec3 halfExtents{0.5f, 0.5f, 0.5f};

    // Where a ray from `origin` along the unit vector `direction` enters the box, within
    // `maxDistance`. A ray that starts inside the box does not hit it: the hero's rays start at its
    // feet, inside its own collider, and the repeated ground probe starts just under a hit surface.
    bool Raycast(engine::Vec3 origin, engine::Vec3 direction, float maxDistance, float& distance,
                 engine::Vec3& normal) const;
    // True when the sphere touches or overlaps the box.
    bool TouchesSphere(engine::Vec3 sphereCenter, float radius) const;
    Bounds bounds() const;
};

}  // namespace physics
