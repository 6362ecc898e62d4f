// A box collider: `center` and `size` in the object's own space, scaled by its lossy scale. The
// hero's collider halves its y scale while rolling and doubles its x scale in flight; the box
// follows at the next step.
#pragma once

#include "platform/physics/Collider.h"

namespace physics {

class BoxCollider : public engine::BehaviourT<BoxCollider, Collider> {
public:
    engine::Vec3 center;
    engine::Vec3 size = engine::Vec3::One();

    ColliderBox LocalBox() const override { return {center, size}; }
};

}  // namespace physics
