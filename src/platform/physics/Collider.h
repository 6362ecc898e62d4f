// The base of the colliders. A collider takes part in contacts, triggers, rays and overlaps while
// its object is active in the hierarchy and the collider is enabled; an inactive object or a
// disabled collider is invisible to all of them (so the hidden part of the terrain pool and a
// caught coin cannot be hit).
//
// A collider follows its object's world transform, lossy scale and active flag every fixed step
// (and before every query). It moves with the nearest Rigidbody on its object or above it; with
// none it is static, however often code moves it.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/physics/Bounds.h"

namespace physics {

class PhysicsWorld;
class Rigidbody;

// A collider's box in its object's own space (before the object's scale).
struct ColliderBox {
    engine::Vec3 center;
    engine::Vec3 size = engine::Vec3::One();
};

class Collider : public engine::Behaviour {
public:
    // A trigger has no solid response: it reports entering (OnTriggerEnter) to both objects.
    bool isTrigger = false;

    Collider() = default;
    Collider(const Collider& other);
    ~Collider() override;

    virtual ColliderBox LocalBox() const = 0;
    // The world-space box around the collider where its transform places it now.
    Bounds bounds() const;
    // The nearest enabled Rigidbody on this object or above it; null for a static collider.
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* physicsWorld_ = nullptr;  // set while registered
    int physicsSlot_ = -1;
};

}  // namespace physics
