/*
 * A body's velocities live in one of two places: in its own fields while it is unregistered, and
 * in the physics world, under its slot, once registered. Each accessor picks the place by testing
 * physicsWorld_. OnEnable registers the body with the current world's physics and the destructor
 * takes it out again. Sleep state exists only in the physics world, so those calls do nothing on
 * an unregistered body.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/engine/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace physics {

// Only the settings are copied. The new body keeps the default null world and slot -1, so it must
// register for itself and its destructor cannot unregister the original; velocities are not
// carried over either.
Rigidbody::Rigidbody(const Rigidbody& other)
    : engine::BehaviourT<Rigidbody>(other),
      mass(other.mass),
      useGravity(other.useGravity),
      isKinematic(other.isKinematic),
      freezeRotation(other.freezeRotation),
      interpolate(other.interpolate) {}

// Runs before the members are destroyed, so the fields are still readable while the world drops
// the body.
Rigidbody::~Rigidbody() {
    if (physicsWorld_) physicsWorld_->Unregister(*this);
}

// The early return keeps a body that is enabled again from being registered twice. With no physics
// world to be found, it stays unregistered and its velocities remain in its own fields.
void Rigidbody::OnEnable() {
    if (physicsWorld_) return;
    if (PhysicsWorld* world = PhysicsWorld::Find(engine::World::Current())) world->Register(*this);
}

// The flag passed to BodyVelocity picks the kind: false for linear, true for angular.
engine::Vec3 Rigidbody::velocity() const {
    return physicsWorld_ ? physicsWorld_->BodyVelocity(physicsSlot_, false) : velocity_;
}

engine::Vec3 Rigidbody::angularVelocity() const {
    return physicsWorld_ ? physicsWorld_->BodyVelocity(physicsSlot_, true) : angularVelocity_;
}

// The kinematic test comes first, so the value is dropped whether or not the body is registered.
void Rigidbody::SetVelocity(engine::Vec3 v) {
    if (isKinematic) return;
    if (physicsWorld_)
        physicsWorld_->SetBodyVelocity(physicsSlot_, false, v);
    else
        velocity_ = v;
}

void Rigidbody::SetAngularVelocity(engine::Vec3 v) {
    if (isKinematic) return;
    if (physicsWorld_)
        physicsWorld_->SetBodyVelocity(physicsSlot_, true, v);
    else
        angularVelocity_ = v;
}

// A read followed by a write, through whichever store is in use: velocity (0,0,3) plus (0,2,0)
// gives (0,2,3). On a kinematic body SetVelocity drops the result.
void Rigidbody::AddVelocityChange(engine::Vec3 change) {
    SetVelocity(velocity() + change);
}

// Has no lasting effect on an unregistered body: the request is not remembered for a later
// registration.
void Rigidbody::Sleep() {
    if (physicsWorld_ && !isKinematic) physicsWorld_->SetBodySleeping(physicsSlot_, true);
}

// Unlike Sleep, this has no kinematic test, so the wake request is passed on for either kind of
// body.
void Rigidbody::WakeUp() {
    if (physicsWorld_) physicsWorld_->SetBodySleeping(physicsSlot_, false);
}

// The kinematic test answers false whatever the slot holds, so a body switched to kinematic while
// asleep reports itself awake at once.
bool Rigidbody::IsSleeping() const {
    return physicsWorld_ && !isKinematic && physicsWorld_->BodySleeping(physicsSlot_);
}

}  // namespace physics
