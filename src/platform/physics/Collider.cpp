#include "platform/physics/Collider.h"

#include <cmath>

#include "platform/engine/World.h"
#include "platform/physics/BoxFrame.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PoseCache.h"
#include "platform/physics/Rigidbody.h"

namespace physics {

// A copy (made by Instantiate) registers by itself when it becomes active.
Collider::Collider(const Collider& other) : engine::Behaviour(other), isTrigger(other.isTrigger) {}

Collider::~Collider() {
    if (physicsWorld_) physicsWorld_->Unregister(*this);
}

void Collider::OnEnable() {
    if (!physicsWorld_)
        if (PhysicsWorld* world = PhysicsWorld::Find(engine::World::Current())) world->Register(*this);
    if (physicsWorld_) physicsWorld_->Activate(*this);
}

// Out of the simulation at once: a coin hidden by a trigger callback cannot be hit again in the
// same step, and the steps never look at the colliders of hidden segments.
void Collider::OnDisable() {
    if (physicsWorld_) physicsWorld_->Deactivate(*this);
}

Bounds Collider::bounds() const {
    const Pose pose = PoseCache::WorldPose(gameObject());
    const ColliderBox box = LocalBox();
    const engine::Vec3 scaled = engine::Scale(pose.scale, box.size);
    BoxFrame frame{pose.position + pose.rotation * engine::Scale(pose.scale, box.center),
                   pose.rotation.Normalized(),
                   {std::fabs(scaled.x) * 0.5f, std::fabs(scaled.y) * 0.5f, std::fabs(scaled.z) * 0.5f}};
    return frame.bounds();
}

Rigidbody* Collider::attachedRigidbody() const {
    for (const engine::GameObject* at = &gameObject(); at; at = at->parent())
        if (Rigidbody* body = at->GetComponent<Rigidbody>(); body && body->enabled()) return body;
    return nullptr;
}

}  // namespace physics
