// An axis-aligned box in world space: what a collider covers, for the bounce-back test that
// asks whether the hero stands inside a barrier.
#pragma once

#include "platform/engine/Math.h"

namespace physics {

struct Bounds {
    engine::Vec3 min;
    engine::Vec3 max;

    engine::Vec3 center() const { return (min + max) * 0.5f; }
    engine::Vec3 size() const { return max - min; }
    engine::Vec3 extents() const { return (max - min) * 0.5f; }
    // The faces count as inside.
    bool Contains(engine::Vec3 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
    }
};

}  // namespace physics
