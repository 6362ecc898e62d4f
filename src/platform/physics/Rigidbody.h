// A rigid body: the colliders on its object and below it move with it as one compound. Without
// a Rigidbody a collider is static.
//
// Dynamic bodies fall under gravity (unless `useGravity` is off) and are pushed by contacts;
// their pose is written back to the transform after each step. Kinematic bodies never move by
// themselves: they follow their transform, so they are steered by writing it, and they still set
// off triggers. Either kind follows a transform written by script: the body is teleported there
// at the next step and does not pull the object back.
//
// The settings are plain fields, read at every step. A disabled Rigidbody counts as removed:
// its colliders become static.
#pragma once

#include "platform/engine/Behaviour.h"

namespace physics {

class PhysicsWorld;

class Rigidbody : public engine::BehaviourT<Rigidbody> {
public:
    float mass = 1;
    bool useGravity = true;
    bool isKinematic = false;
    // Contacts never turn the body (the hero stays upright whatever it hits).
    bool freezeRotation = false;
    // Kept with the body's settings; steps write poses straight to the transform, so it has no
    // effect on where the body is drawn.
    bool interpolate = false;

    Rigidbody() = default;
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    // Velocities in units (and radians) per second. A kinematic body has none of its own: setting
    // one is ignored, and becoming kinematic clears them.
    engine::Vec3 velocity() const;
    void SetVelocity(engine::Vec3 velocity);
    engine::Vec3 angularVelocity() const;
    void SetAngularVelocity(engine::Vec3 velocity);
    // An instant change of velocity, whatever the mass; it wakes the body.
    void AddVelocityChange(engine::Vec3 change);

    // A sleeping body stops (its velocities are cleared) and is not simulated until it is woken
    // by WakeUp, a velocity change or a move by script; it keeps its contacts.
    // Kinematic bodies never sleep, so their triggers keep firing.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* physicsWorld_ = nullptr;  // set while registered
    int physicsSlot_ = -1;
    // Used only while no physics world holds the body.
    engine::Vec3 velocity_;
    engine::Vec3 angularVelocity_;
};

}  // namespace physics
