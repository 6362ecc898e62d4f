// The 3D physics of one engine world, on Bullet: an engine system stepped at every fixed step.
//
// Each step: the colliders and rigidbodies are brought up to date with their objects (transforms,
// scale, active and enabled flags, body settings), Bullet steps, dynamic bodies write their pose
// back, and then the contact and trigger callbacks run on the behaviours of both objects:
//   OnCollisionEnter / OnCollisionExit  solid contacts, with the world contact points (the normals
//                                       point from the other collider towards the receiver's);
//   OnTriggerEnter(otherCollider)       a trigger volume and another collider began to overlap.
// All enters of a step come before its exits, so stepping from one ground tile onto the next
// reports the new ground before the old one ends.
//
// Who reports what:
// - Triggers fire between a trigger and any collider as long as at least one of the two moves with
//   a rigidbody, kinematic ones included: the hero collects coins during flights, when its body is
//   kinematic and moved by transform writes.
// - Solid contacts are reported only when at least one side is a dynamic body. A kinematic body
//   reports none against static colliders or other kinematic bodies (the hero acts on solid contacts
//   only while it is dynamic, and ignores them while flying).
// - Inactive objects and disabled colliders take no part in contacts or queries. Switching one off
//   ends its solid contacts: the other side gets OnCollisionExit (a destroyed collider gets none).
//
// Queries: Raycast and OverlapSphere, each with a layer mask of engine layers (bit n is layer n).
// Rays ignore trigger volumes unless asked: a pickup floating over the hero must not count as a
// ceiling or as ground. Overlaps include them: the magnet looks for coin triggers and a revival
// clears the pickups around the hero. Hit points and overlaps are exact for the boxes, however
// long the ray. With `autoSyncTransforms` (the default) every query first reads every active
// collider's transform again, so it sees objects where code has just put them; that read is most
// of a query's cost (about 25 us for 600 colliders, against 2 us without it). Code that queries
// many times in a frame can turn it off and call SyncTransforms once.
//
// The Collision given to a callback points into a buffer this world reuses: copy what you need.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "platform/engine/World.h"

namespace physics {

class Collider;
class Rigidbody;

// A layer mask with every engine layer.
constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

enum class QueryTriggers : std::uint8_t { ignore, collide };

struct RaycastHit {
    engine::Vec3 point;
    engine::Vec3 normal;
    float distance = 0;
    Collider* collider = nullptr;
    engine::GameObject* gameObject = nullptr;  // the collider's object
    Rigidbody* rigidbody = nullptr;            // the body the collider moves with, if any
};

struct PhysicsStats {
    int colliders = 0;      // registered
    int liveColliders = 0;  // taking part now
    int bodies = 0;
    int liveBodies = 0;
    std::int64_t shapesBuilt = 0;
    int touchingPairs = 0;  // solid pairs in contact after the last step
    int triggerPairs = 0;   // trigger pairs overlapping after the last step
    std::int64_t steps = 0;
};

class PhysicsWorld final : public engine::EngineSystem {
public:
    // Registers itself with `world` for fixed steps and takes in the colliders and bodies already
    // there. Destroy it before its engine world.
    explicit PhysicsWorld(engine::World& world = engine::World::Current());
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The physics of the current engine world; a programming error when it has none.
    static PhysicsWorld& Current();
    static PhysicsWorld* Find(const engine::World& world);

    // Takes in every collider and rigidbody under `root`, hidden ones included, so that their
    // Bullet objects are made now: a pool built at load then shows its pieces during a run
    // without allocating. (Colliders join by themselves when they are first enabled; this only
    // does it earlier.)
    void Preload(engine::GameObject& root);

    engine::Vec3 gravity() const;
    void SetGravity(engine::Vec3 gravity);

    bool autoSyncTransforms = true;
    // Brings every collider and body up to date with its object now.
    void SyncTransforms();

    // The nearest collider whose surface the ray enters within maxDistance; a collider the ray
    // starts inside is not hit. `direction` need not be of unit length; a zero or non-finite input
    // hits nothing. Triggers are left out by default (a coin over the hero is no ceiling).
    bool Raycast(engine::Vec3 origin, engine::Vec3 direction, RaycastHit& hit,
                 float maxDistance = std::numeric_limits<float>::infinity(),
                 std::uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::ignore);
    // Every collider that touches the sphere, in no particular order, into `results` (cleared
    // first; its storage is reused). Returns how many. Triggers are in by default (the magnet
    // looks for coins).
    int OverlapSphere(engine::Vec3 center, float radius, std::vector<Collider*>& results,
                      std::uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::collide);

    PhysicsStats Stats() const;

    void FixedStep(float dt) override;

private:
    friend class Collider;
    friend class Rigidbody;
    struct Impl;

    void Register(Collider& collider);
    void Unregister(Collider& collider);
    // A collider takes part from OnEnable to OnDisable.
    void Activate(Collider& collider);
    void Deactivate(Collider& collider);
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);
    engine::Vec3 BodyVelocity(int slot, bool angular) const;
    void SetBodyVelocity(int slot, bool angular, engine::Vec3 velocity);
    void SetBodySleeping(int slot, bool sleeping);
    bool BodySleeping(int slot) const;

    engine::World& world_;
    std::unique_ptr<Impl> impl_;
};

// Shorthands on the current engine world's physics.
inline bool Raycast(engine::Vec3 origin, engine::Vec3 direction, RaycastHit& hit,
                    float maxDistance = std::numeric_limits<float>::infinity(),
                    std::uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::ignore) {
    return PhysicsWorld::Current().Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}
inline std::vector<Collider*> OverlapSphere(engine::Vec3 center, float radius,
                                            std::uint32_t layerMask = kAllLayers,
                                            QueryTriggers triggers = QueryTriggers::collide) {
    std::vector<Collider*> found;
    PhysicsWorld::Current().OverlapSphere(center, radius, found, layerMask, triggers);
    return found;
}

}  // namespace physics
