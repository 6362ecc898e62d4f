// Everything that talks to Bullet. In this file:
//   1. Collision groups and the pair filter: who may touch whom
//   2. The records kept for each collider and rigidbody
//   3. Sync: colliders and bodies follow their objects
//   4. The step: Bullet, write-back, then the contact and trigger callbacks
//   5. Queries: rays and sphere overlaps
//   6. The PhysicsWorld front, registration and rigidbody access
//
// How objects map onto Bullet:
// - a static collider (no rigidbody above it) is a btCollisionObject of its own, flagged static
//   and asleep. The whole track moves towards the hero by transform writes every frame. Each sync
//   reads every active collider's box into our own records (queries run on those, see below),
//   but a moved static is handed to Bullet only when it comes near something that moves with a
//   body: static-to-static pairs never exist, so elsewhere Bullet's copy can lag without effect.
//   Handing one over is a new world transform and new broadphase bounds; a shape is re-made only
//   when the collider's scale or size changes. The broadphase is sweep-and-prune: when everything
//   moves together hardly any interval ends pass each other. (A bounding-volume tree re-files and
//   re-tests every moved leaf, which cost about four times as much here.)
// - a rigidbody is a btRigidBody. With one solid collider (the hero) the body is that box itself,
//   offset from the object; with several, a compound of them. Bullet's compound pairs allocate as
//   they are made, which a hero running past hundreds of boxes would do all the time.
// - each trigger carried by a body is a kinematic btCollisionObject of its own, placed with the
//   body, since Bullet's "no contact response" flag belongs to a whole object.
// - triggers are objects without contact response. Their overlaps come out of the ordinary
//   narrowphase and are read from the contact manifolds after the step like solid contacts, so no
//   ghost objects and no second pass over pair caches are needed.
//
// Queries do not use Bullet: a flat array of the active colliders' bounds sorts out candidates,
// and the exact box tests of BoxFrame decide. A query's sync therefore only refreshes our records.
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "platform/engine/LayerLog.h"
#include "platform/physics/BoxFrame.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/PoseCache.h"
#include "platform/physics/Rigidbody.h"

namespace physics {

using engine::GameObject;
using engine::Quat;
using engine::Vec3;

namespace {

btVector3 ToBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
Vec3 FromBt(const btVector3& v) {
    return {float(v.x()), float(v.y()), float(v.z())};
}
Quat FromBt(const btQuaternion& q) {
    return {float(q.x()), float(q.y()), float(q.z()), float(q.w())};
}
bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool Finite(Quat q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// A rigid placement: where a box or a body frame is.
struct Place {
    Vec3 position;
    Quat rotation;
    bool operator==(const Place&) const = default;
    Place Then(const Place& local) const {
        return {position + rotation * local.position, rotation * local.rotation};
    }
    Place Inverse() const {
        const Quat back = rotation.Inverse();
        return {back * -position, back};
    }
};

btTransform ToBt(const Place& p) {
    return btTransform(btQuaternion(p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w),
                       ToBt(p.position));
}
Place FromBt(const btTransform& t) {
    return {FromBt(t.getOrigin()), FromBt(t.getRotation())};
}

Quat Unit(Quat q) {
    const float n = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    return std::fabs(n - 1.0f) < 1e-5f ? q : q.Normalized();
}

// ---- 1. Collision groups ----
//
// Pairs exist only where some callback can come of them. A kinematic body gets triggers but no
// solid contacts with statics: the hero collects coins while it flies (kinematic, moved by its
// transform) and acts on solid contacts only while it is dynamic.
//   dynamic body    - everything;
//   kinematic body  - dynamic bodies and triggers, never static or kinematic solids (a kinematic
//                     body is moved by its transform and nothing pushes it);
//   static solid    - dynamic bodies and carried triggers;
//   static trigger  - anything that moves with a body;
//   carried trigger - everything.
// Static-to-static pairs never exist, which keeps the moving track cheap.
enum Group : int {
    kDynamic = btBroadphaseProxy::DefaultFilter,
    kStatic = btBroadphaseProxy::StaticFilter,
    kKinematic = btBroadphaseProxy::KinematicFilter,
    kCarriedTrigger = btBroadphaseProxy::SensorTrigger,
    kStaticTrigger = 64,
};
constexpr int kEveryGroup = kDynamic | kStatic | kKinematic | kCarriedTrigger | kStaticTrigger;

int MaskOf(int group) {
    switch (group) {
        case kKinematic:
            return kDynamic | kCarriedTrigger | kStaticTrigger;
        case kStatic:
            return kDynamic | kCarriedTrigger;
        case kStaticTrigger:
            return kDynamic | kKinematic | kCarriedTrigger;
        default:
            return kEveryGroup;
    }
}

// What a Bullet object stands for (its user index 2); its user index is then the record number.
constexpr int kColliderObject = 1;
constexpr int kBodyObject = 2;

// A solid contact counts while the surfaces are at most this far apart: a resting box hovers
// around zero, and without a little slack it would end and begin again from step to step.
constexpr float kContactOffset = 0.01f;
// Boxes thinner than this are made this thin, so a zero scale never reaches Bullet.
constexpr float kMinHalfExtent = 1e-3f;
// A box's half size from its object's lossy scale; a negative scale mirrors, which a box ignores.
Vec3 HalfExtents(Vec3 scale, Vec3 size) {
    const Vec3 s = engine::Scale(scale, size);
    return {std::max(std::fabs(s.x) * 0.5f, kMinHalfExtent), std::max(std::fabs(s.y) * 0.5f, kMinHalfExtent),
            std::max(std::fabs(s.z) * 0.5f, kMinHalfExtent)};
}
// The sweep-and-prune broadphase covers a fixed box of the world. The track comes to the hero,
// so nothing of a run goes far from the origin; anything beyond still works, only less sharply.
constexpr float kWorldHalfSize = 10000;
constexpr int kMaxObjects = 16000;

// Bullet keeps its contact manifolds and pair algorithms in pools made (and written through) at
// once, 4096 of each by default: 4 MB for a run that has a few dozen touching pairs at a time.
// Past the pool Bullet allocates them one by one, so a smaller one limits nothing.
btDefaultCollisionConstructionInfo SmallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

}  // namespace

// ---- 2. Records ----

struct PhysicsWorld::Impl {
    enum class Role : std::uint8_t {
        none,   // not in Bullet
        own,    // a btCollisionObject of its own: a static collider or a trigger carried by a body
        child,  // a solid collider of a body: its box, or one child of its compound
    };

    struct ColliderRecord {
        Collider* collider = nullptr;  // null: a free record
        engine::Handle handle;
        int activeIndex = -1;  // in `active`, while enabled in an active object
        Role role = Role::none;
        int body = -1;         // the body it moves with while in Bullet
        bool trigger = false;  // as built
        std::unique_ptr<btBoxShape> shape;
        Vec3 halfExtents;  // of `shape`
        // The shape it had before the last resize, kept for a resize back (the hero's box
        // switches between standing and rolling sizes all run long).
        std::unique_ptr<btBoxShape> spareShape;
        Vec3 spareHalfExtents;
        std::unique_ptr<btCollisionObject> object;  // kept for reuse once made
        Place local;                                // the box in its body's frame (body colliders)
        BoxFrame frame;                             // the box in the world, for queries
        Quat rawRotation{0, 0, 0, 0};               // as read, before normalising (never a rotation)
        Vec3 extent;                                // half size of the box's world bounds
        Bounds pushed;                              // the bounds Bullet has (statics)
        bool stale = false;                         // Bullet's copy of this static lags behind
        bool staleTurned = false;                   // ... and its rotation or shape too
        int childIndex = -1;
        bool reportedBadTransform = false;
        ColliderBox seenBox;  // the collider's own box and kind at the last sync
        bool seenTrigger = false;
    };

    struct BodyRecord {
        Rigidbody* rigidbody = nullptr;  // null: a free record
        engine::Handle handle;
        std::unique_ptr<btCompoundShape> compound;  // its shape unless it has exactly one solid box
        std::unique_ptr<btRigidBody> body;
        std::vector<int> children;  // solid colliders, in compound order
        std::vector<int> carried;   // triggers moving with it
        Place offset;               // from the object's frame to Bullet's body frame
        bool live = false;          // takes part in this sync
        bool inWorld = false;
        bool kinematic = false;  // as added to the world
        bool shapeChanged = true;
        bool massChanged = true;
        bool offsetChanged = true;
        bool childMoved = false;
        float mass = 1;
        bool freezeRotation = false;
        Place pose;      // the object's world pose at this sync or step
        Place lastSeen;  // the object's pose when the body last matched it
        bool seen = false;
        bool reportedBadMass = false;
        bool reportedBadTransform = false;
    };

    struct PairFilter : btOverlapFilterCallback {
        const Impl* impl = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
                !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
                return false;
            // A body's own colliders never touch each other (the hero's trigger and its solid box).
            const int b0 = impl->OwnerBody(static_cast<const btCollisionObject*>(p0->m_clientObject));
            const int b1 = impl->OwnerBody(static_cast<const btCollisionObject*>(p1->m_clientObject));
            return b0 < 0 || b0 != b1;
        }
    };

    Impl() {
        filter.impl = this;
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        dynamics.setForceUpdateAllAabbs(false);
        dynamics.setGravity(btVector3(0, 0, 0));  // every body carries its own gravity
        liveBodies.reserve(8);
        watch.reserve(16);
    }

    ~Impl() {
        // Take everything out of Bullet before the objects themselves go.
        for (ColliderRecord& r : colliders)
            if (r.role == Role::own) dynamics.removeCollisionObject(r.object.get());
        for (BodyRecord& b : bodies)
            if (b.inWorld) dynamics.removeRigidBody(b.body.get());
    }

    int OwnerBody(const btCollisionObject* o) const {
        if (o->getUserIndex2() == kBodyObject) return o->getUserIndex();
        return colliders[std::size_t(o->getUserIndex())].body;
    }

    // The collider record behind a contact point's object and child index.
    int ColliderOf(const btCollisionObject* o, int childIndex) const {
        if (o->getUserIndex2() == kColliderObject) return o->getUserIndex();
        const std::vector<int>& children = bodies[std::size_t(o->getUserIndex())].children;
        if (children.size() == 1) return children[0];  // the body is that box
        return childIndex >= 0 && std::size_t(childIndex) < children.size()
                   ? children[std::size_t(childIndex)]
                   : -1;
    }

    Collider* LiveCollider(int slot, engine::Handle handle) const {
        if (slot < 0 || std::size_t(slot) >= colliders.size()) return nullptr;
        const ColliderRecord& r = colliders[std::size_t(slot)];
        if (!r.collider || !(r.handle == handle) || r.collider->IsDestroyed()) return nullptr;
        return r.collider;
    }

    // The object a contact names as "the other object": its body's, else the collider's own.
    GameObject& ContactObject(int slot) const {
        const ColliderRecord& r = colliders[std::size_t(slot)];
        if (r.body >= 0)
            if (Rigidbody* rb = bodies[std::size_t(r.body)].rigidbody) return rb->gameObject();
        return r.collider->gameObject();
    }

    void Sync(bool forStep, float dt);
    // Before a query: a sync, unless nothing a sync reads has changed since the last one.
    void SyncForQuery();
    bool UnchangedSinceSync() const;
    void PushStatics(float dt);
    void SetBounds(const ColliderRecord& r, bool inBullet);
    bool SyncCollider(int slot);  // false when the collider left the active list
    void SyncBody(int slot);
    void EnsureBody(int slot);
    void RebuildBodyShape(BodyRecord& b);
    void Attach(int slot, Role role, int body, bool trigger);
    void Detach(int slot);
    void Deactivate(int slot);
    void PlaceOwnObject(ColliderRecord& r, bool turned);
    void PlaceBodyColliders(BodyRecord& b);
    void WriteBack();
    void Gather();
    void Deliver();
    void DeliverCollision(bool enter, int self, int other, const ContactTracker::Pair& pair, bool selfIsA);
    template <class Call>
    void NotifyBehaviours(int colliderSlot, Call call);

    btDefaultCollisionConfiguration configuration{SmallPools()};
    btCollisionDispatcher dispatcher{&configuration};
    bt32BitAxisSweep3 broadphase{btVector3(-kWorldHalfSize, -kWorldHalfSize, -kWorldHalfSize),
                                 btVector3(kWorldHalfSize, kWorldHalfSize, kWorldHalfSize), kMaxObjects + 1,
                                 nullptr, true};
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &configuration};
    PairFilter filter;

    std::vector<ColliderRecord> colliders;
    std::vector<int> freeColliders;
    std::vector<int> active;           // colliders enabled in active objects: the only ones a sync looks at
    std::vector<Bounds> activeBounds;  // their world bounds, same order; empty while not placed
    std::vector<Bounds> watch;         // where statics must be current in Bullet this step
    std::vector<BodyRecord> bodies;
    std::vector<int> freeBodies;
    // Shapes a body no longer uses, kept until its shape has been rebuilt without them.
    std::vector<std::unique_ptr<btBoxShape>> retiredShapes;
    int objectsInWorld = 0;
    bool reportedFull = false;
    // What the last sync saw: the count of transform writes, and whether colliders or bodies
    // have come or gone since.
    std::uint64_t syncedWrites = 0;
    bool membershipChanged = true;

    PoseCache::BodyList liveBodies;
    PoseCache poses;
    ContactTracker contacts;
    std::array<engine::ContactPoint, ContactTracker::kMaxPoints> delivered;
    Vec3 gravity{0, -9.81f, 0};
    std::int64_t shapesBuilt = 0;
    std::int64_t steps = 0;
};

// ---- 3. Sync ----

void PhysicsWorld::Impl::Sync(bool forStep, float dt) {
    // Bodies first: a collider has to know which objects carry a body that takes part.
    liveBodies.clear();
    for (std::size_t s = 0; s < bodies.size(); ++s) {
        BodyRecord& b = bodies[s];
        if (!b.rigidbody) continue;
        b.live = !b.rigidbody->IsDestroyed() && b.rigidbody->isActiveAndEnabled();
        if (b.live) {
            const Pose pose = PoseCache::WorldPose(b.rigidbody->gameObject());
            if (!pose.IsFinite()) {
                if (!b.reportedBadTransform)
                    LogError(
                        "the rigidbody on '%s' has a non-finite position, rotation or scale; it "
                        "is left out until its transform is finite again",
                        b.rigidbody->gameObject().name.c_str());
                b.reportedBadTransform = true;
                b.live = false;
            }
            b.pose = {pose.position, Unit(pose.rotation)};
        }
        if (!b.live) {
            if (b.inWorld) {
                dynamics.removeRigidBody(b.body.get());
                b.inWorld = false;
                --objectsInWorld;
            }
            continue;
        }
        EnsureBody(int(s));
        liveBodies.emplace_back(&b.rigidbody->gameObject(), int(s));
    }
    poses.Reset(&liveBodies);
    for (std::size_t i = 0; i < active.size();)
        if (SyncCollider(active[i])) ++i;
    for (const auto& entry : liveBodies)
        SyncBody(entry.second);
    retiredShapes.clear();
    if (forStep) PushStatics(dt);
    syncedWrites = engine::Transform::Writes();
    membershipChanged = false;
}

// Most queries in a step come in runs from one behaviour, with nothing moved in between: the
// records are then current, and the walk up every collider's parents can be skipped.
bool PhysicsWorld::Impl::UnchangedSinceSync() const {
    if (membershipChanged || engine::Transform::Writes() != syncedWrites) return false;
    for (const BodyRecord& b : bodies)
        if (b.rigidbody && b.live != (!b.rigidbody->IsDestroyed() && b.rigidbody->isActiveAndEnabled()))
            return false;
    for (const int slot : active) {
        const ColliderRecord& r = colliders[std::size_t(slot)];
        const Collider& c = *r.collider;
        if (c.IsDestroyed() || !c.isActiveAndEnabled() || c.isTrigger != r.seenTrigger) return false;
        const ColliderBox box = c.LocalBox();
        if (!(box.center == r.seenBox.center) || !(box.size == r.seenBox.size)) return false;
    }
    return true;
}

void PhysicsWorld::Impl::SyncForQuery() {
    if (!UnchangedSinceSync()) Sync(false, 0);
}

void PhysicsWorld::Impl::SetBounds(const ColliderRecord& r, bool inBullet) {
    activeBounds[std::size_t(r.activeIndex)] =
        inBullet ? Bounds{r.frame.center - r.extent, r.frame.center + r.extent} : Bounds{Vec3::One(), Vec3{}};
}

namespace {
bool Overlap(const Bounds& a, const Bounds& b) {
    return a.min.x <= b.max.x && a.max.x >= b.min.x && a.min.y <= b.max.y && a.max.y >= b.min.y &&
           a.min.z <= b.max.z && a.max.z >= b.min.z;
}
}  // namespace

void PhysicsWorld::Impl::PushStatics(float dt) {
    // Around every body and carried trigger, with room for this step's motion.
    watch.clear();
    auto around = [this](btCollisionObject& o, float reach) {
        btVector3 lo, hi;
        broadphase.getAabb(o.getBroadphaseHandle(), lo, hi);
        const Vec3 r{reach, reach, reach};
        watch.push_back({FromBt(lo) - r, FromBt(hi) + r});
    };
    for (const auto& entry : liveBodies) {
        const BodyRecord& b = bodies[std::size_t(entry.second)];
        if (!b.inWorld) continue;
        const float reach = 1 + 2 * dt * float(b.body->getLinearVelocity().length());
        around(*b.body, reach);
        for (int trigger : b.carried)
            around(*colliders[std::size_t(trigger)].object, reach);
    }
    if (watch.empty()) return;
    for (std::size_t i = 0; i < active.size(); ++i) {
        ColliderRecord& r = colliders[std::size_t(active[i])];
        if (!r.stale || r.role != Role::own) continue;
        for (const Bounds& w : watch) {
            if (Overlap(activeBounds[i], w) || Overlap(r.pushed, w)) {
                PlaceOwnObject(r, r.staleTurned);
                break;
            }
        }
    }
}

void PhysicsWorld::Impl::EnsureBody(int slot) {
    BodyRecord& b = bodies[std::size_t(slot)];
    if (b.body) return;
    b.compound = std::make_unique<btCompoundShape>(false);  // few children: a list beats a tree
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, b.compound.get(), btVector3(0, 0, 0));
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserIndex(slot);
    b.body->setUserIndex2(kBodyObject);
    b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.shapeChanged = b.massChanged = b.offsetChanged = true;
}

bool PhysicsWorld::Impl::SyncCollider(int slot) {
    ColliderRecord& r = colliders[std::size_t(slot)];
    Collider& c = *r.collider;
    // Destroyed this frame (it is freed at the frame's end), or switched off while a scene was
    // being built, before its OnEnable had run.
    if (c.IsDestroyed() || !c.isActiveAndEnabled()) {
        Deactivate(slot);
        return false;
    }
    const Placement place = poses.Place(c.gameObject());
    const ColliderBox box = c.LocalBox();
    r.seenBox = box;
    r.seenTrigger = c.isTrigger;
    const Vec3 half = HalfExtents(place.pose.scale, box.size);
    const Place boxPlace{
        place.pose.position + place.pose.rotation * engine::Scale(place.pose.scale, box.center),
        place.pose.rotation};
    if (!Finite(boxPlace.position) || !Finite(boxPlace.rotation) || !Finite(half)) {
        if (!r.reportedBadTransform)
            LogError(
                "the collider on '%s' has a non-finite transform, centre or size; it is left out "
                "until they are finite again",
                c.gameObject().name.c_str());
        r.reportedBadTransform = true;
        Detach(slot);
        return true;
    }
    const bool trigger = c.isTrigger;
    const int body = place.body;
    const Role role = body >= 0 && !trigger ? Role::child : Role::own;
    if (r.role != Role::none && (r.role != role || r.body != body || r.trigger != trigger)) Detach(slot);

    bool reshaped = false;
    if (!r.shape || !(half == r.halfExtents)) {
        std::unique_ptr<btBoxShape> old = std::move(r.shape);
        const Vec3 oldHalf = r.halfExtents;
        if (r.spareShape && r.spareHalfExtents == half) {
            r.shape = std::move(r.spareShape);
        } else {
            r.shape = std::make_unique<btBoxShape>(ToBt(half));
            ++shapesBuilt;
        }
        r.halfExtents = half;
        reshaped = true;
        if (r.role == Role::own) {
            r.object->setCollisionShape(r.shape.get());
            // Drop the contact state made for the old shape; the step finds the contacts again.
            broadphase.getOverlappingPairCache()->cleanProxyFromPairs(r.object->getBroadphaseHandle(),
                                                                      &dispatcher);
        } else if (r.role == Role::child) {
            bodies[std::size_t(body)].shapeChanged = true;
        }
        // Kept alive as the spare (a body's compound may point at it until it is rebuilt in
        // this sync).
        if (old) {
            r.spareShape = std::move(old);
            r.spareHalfExtents = oldHalf;
        }
    }

    if (body >= 0) {
        // On a body the place is in the body's frame; the body pass places it in the world.
        const Place local{boxPlace.position, Unit(boxPlace.rotation)};
        if (r.role == Role::child && !(local == r.local)) {
            BodyRecord& b = bodies[std::size_t(body)];
            if (b.children.size() == 1)
                b.offsetChanged = true;
            else if (!b.shapeChanged)
                b.compound->updateChildTransform(r.childIndex, ToBt(local), true);
            b.childMoved = true;
        }
        r.local = local;
        r.frame.halfExtents = half;
        r.rawRotation = {0, 0, 0, 0};  // its world rotation comes from the body now
        if (r.role == Role::none) Attach(slot, role, body, trigger);
        if (r.role == Role::none) SetBounds(r, false);  // placed by the body pass
        return true;
    }

    // Most steps only move a box (the track slides towards the hero): rotation work is skipped
    // when the rotation has not changed.
    const bool turned = !(boxPlace.rotation == r.rawRotation);
    r.frame.halfExtents = half;
    if (turned || reshaped) {
        r.rawRotation = boxPlace.rotation;
        r.frame.rotation = Unit(boxPlace.rotation);
        r.extent = r.frame.bounds().extents() +
                   Vec3{gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold};
    }
    const bool moved = !(boxPlace.position == r.frame.center);
    r.frame.center = boxPlace.position;
    if (r.role == Role::none) {
        Attach(slot, role, body, trigger);
    } else if (moved || turned || reshaped) {
        r.stale = true;
        r.staleTurned = r.staleTurned || turned || reshaped;
    }
    SetBounds(r, r.role != Role::none);
    return true;
}

void PhysicsWorld::Impl::PlaceOwnObject(ColliderRecord& r, bool turned) {
    // What updateSingleAabb would do, from the box we already know.
    if (turned)
        r.object->setWorldTransform(ToBt(Place{r.frame.center, r.frame.rotation}));
    else
        r.object->getWorldTransform().setOrigin(ToBt(r.frame.center));
    r.pushed = {r.frame.center - r.extent, r.frame.center + r.extent};
    broadphase.setAabb(r.object->getBroadphaseHandle(), ToBt(r.pushed.min), ToBt(r.pushed.max), &dispatcher);
    r.stale = r.staleTurned = false;
}

void PhysicsWorld::Impl::Attach(int slot, Role role, int body, bool trigger) {
    ColliderRecord& r = colliders[std::size_t(slot)];
    if (role == Role::child) {
        BodyRecord& b = bodies[std::size_t(body)];
        b.children.push_back(slot);
        b.shapeChanged = true;
        r.role = role;
        r.body = body;
        r.trigger = false;
        return;
    }
    if (objectsInWorld >= kMaxObjects) {
        if (!reportedFull)
            LogError(
                "more than %d colliders are active at once; the rest take no part until some "
                "are switched off",
                kMaxObjects);
        reportedFull = true;
        return;
    }
    r.role = role;
    r.body = body;
    r.trigger = trigger;
    if (!r.object) r.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *r.object;
    o.setCollisionShape(r.shape.get());
    o.setUserIndex(slot);
    o.setUserIndex2(kColliderObject);
    o.setCollisionFlags(
        (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0) |
        (body >= 0 ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT));
    o.setWorldTransform(ToBt(Place{r.frame.center, r.frame.rotation}));
    const int group = body >= 0 ? kCarriedTrigger : trigger ? kStaticTrigger : kStatic;
    dynamics.addCollisionObject(&o, group, MaskOf(group));
    ++objectsInWorld;
    // Sweep-and-prune keeps a new proxy's bounds only once they are set again; queries read them.
    PlaceOwnObject(r, true);
    // Statics sleep (Bullet then leaves their bounds to us); a carried trigger stays awake so its
    // overlaps with sleeping statics are still looked for.
    o.forceActivationState(body >= 0 ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    if (body >= 0) bodies[std::size_t(body)].carried.push_back(slot);
}

void PhysicsWorld::Impl::Detach(int slot) {
    ColliderRecord& r = colliders[std::size_t(slot)];
    membershipChanged = true;
    if (r.role == Role::own) {
        dynamics.removeCollisionObject(r.object.get());
        --objectsInWorld;
        if (r.body >= 0) {
            std::vector<int>& carried = bodies[std::size_t(r.body)].carried;
            carried.erase(std::remove(carried.begin(), carried.end(), slot), carried.end());
        }
    } else if (r.role == Role::child) {
        BodyRecord& b = bodies[std::size_t(r.body)];
        b.children.erase(std::remove(b.children.begin(), b.children.end(), slot), b.children.end());
        b.shapeChanged = true;
        r.childIndex = -1;
        // The body's shape may still point at this box until it is rebuilt.
        if (r.shape) retiredShapes.push_back(std::move(r.shape));
    }
    r.role = Role::none;
    r.body = -1;
    r.stale = false;
    if (r.activeIndex >= 0) SetBounds(r, false);
}

void PhysicsWorld::Impl::Deactivate(int slot) {
    ColliderRecord& r = colliders[std::size_t(slot)];
    membershipChanged = true;
    Detach(slot);
    if (r.activeIndex < 0) return;
    const int last = active.back();
    active[std::size_t(r.activeIndex)] = last;
    activeBounds[std::size_t(r.activeIndex)] = activeBounds.back();
    colliders[std::size_t(last)].activeIndex = r.activeIndex;
    active.pop_back();
    activeBounds.pop_back();
    r.activeIndex = -1;
}

void PhysicsWorld::Impl::RebuildBodyShape(BodyRecord& b) {
    btCompoundShape& compound = *b.compound;
    while (compound.getNumChildShapes() > 0)
        compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
    if (b.children.size() == 1) {
        ColliderRecord& r = colliders[std::size_t(b.children[0])];
        b.body->setCollisionShape(r.shape.get());
        r.childIndex = 0;
    } else {
        for (std::size_t i = 0; i < b.children.size(); ++i) {
            ColliderRecord& r = colliders[std::size_t(b.children[i])];
            compound.addChildShape(ToBt(r.local), r.shape.get());
            r.childIndex = int(i);
        }
        compound.recalculateLocalAabb();
        b.body->setCollisionShape(&compound);
    }
    if (b.inWorld)
        broadphase.getOverlappingPairCache()->cleanProxyFromPairs(b.body->getBroadphaseHandle(), &dispatcher);
    b.shapeChanged = false;
    b.massChanged = b.offsetChanged = b.childMoved = true;
}

void PhysicsWorld::Impl::SyncBody(int slot) {
    BodyRecord& b = bodies[std::size_t(slot)];
    Rigidbody& rb = *b.rigidbody;
    btRigidBody& body = *b.body;
    const bool kinematic = rb.isKinematic;
    float mass = rb.mass;
    if (!(mass > 0) || !std::isfinite(mass)) {
        if (!b.reportedBadMass)
            LogError("the rigidbody on '%s' has mass %g; a mass must be above zero, 1 is used",
                     rb.gameObject().name.c_str(), double(mass));
        b.reportedBadMass = true;
        mass = 1;
    }
    if (b.shapeChanged) RebuildBodyShape(b);
    if (b.offsetChanged) {
        b.offset = b.children.size() == 1 ? colliders[std::size_t(b.children[0])].local : Place{};
        b.seen = false;  // place the Bullet body again
    }

    if (!b.inWorld || kinematic != b.kinematic) {
        if (b.inWorld) {
            dynamics.removeRigidBody(&body);
            --objectsInWorld;
            // A kinematic body has no velocity of its own: it goes where its transform goes.
            if (kinematic) {
                body.setLinearVelocity(btVector3(0, 0, 0));
                body.setAngularVelocity(btVector3(0, 0, 0));
            }
        }
        int flags = body.getCollisionFlags() &
                    ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
        if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body.setCollisionFlags(flags);
        b.kinematic = kinematic;
        // Mass first: a kinematic body has none, which Bullet also reads as "not simulated".
        body.setMassProps(kinematic ? 0 : mass, btVector3(0, 0, 0));
        const int group = kinematic ? kKinematic : kDynamic;
        dynamics.addRigidBody(&body, group, MaskOf(group));
        ++objectsInWorld;
        body.forceActivationState(kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        b.inWorld = true;
        b.massChanged = true;
        b.seen = false;
    }
    if (b.massChanged || mass != b.mass || rb.freezeRotation != b.freezeRotation) {
        btVector3 inertia(0, 0, 0);
        if (!kinematic && !b.children.empty()) body.getCollisionShape()->calculateLocalInertia(mass, inertia);
        body.setMassProps(kinematic ? 0 : mass, inertia);
        body.setAngularFactor(rb.freezeRotation ? 0 : 1);
        body.updateInertiaTensor();
        b.mass = mass;
        b.freezeRotation = rb.freezeRotation;
        b.massChanged = false;
    }
    body.setGravity(rb.useGravity && !kinematic ? ToBt(gravity) : btVector3(0, 0, 0));

    // A script moved the object since the body last matched it: the body goes there.
    bool placed = false;
    if (!b.seen || !(b.pose == b.lastSeen)) {
        const btTransform t = ToBt(b.pose.Then(b.offset));
        body.setWorldTransform(t);
        body.setInterpolationWorldTransform(t);
        // Moved by hand, as game engines do it: a sleeping body wakes where it was put.
        if (!kinematic && b.seen) body.activate(true);
        b.lastSeen = b.pose;
        b.seen = true;
        placed = true;
    }
    if (placed || b.childMoved) dynamics.updateSingleAabb(&body);
    b.offsetChanged = b.childMoved = false;
    PlaceBodyColliders(b);
}

// The world boxes of a body's colliders (for queries) and its carried triggers, from b.pose.
void PhysicsWorld::Impl::PlaceBodyColliders(BodyRecord& b) {
    auto place = [this, &b](ColliderRecord& r) {
        const Place world = b.pose.Then(r.local);
        r.frame.center = world.position;
        r.frame.rotation = Unit(world.rotation);
        r.extent = r.frame.bounds().extents();
        if (r.activeIndex >= 0) SetBounds(r, true);
    };
    for (int child : b.children)
        place(colliders[std::size_t(child)]);
    for (int trigger : b.carried) {
        ColliderRecord& r = colliders[std::size_t(trigger)];
        place(r);
        r.extent += Vec3{gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold};
        PlaceOwnObject(r, true);
    }
}

// ---- 4. The step ----

void PhysicsWorld::Impl::WriteBack() {
    for (const auto& entry : liveBodies) {
        BodyRecord& b = bodies[std::size_t(entry.second)];
        if (!b.inWorld || b.kinematic || !b.body->isActive()) continue;
        Rigidbody& rb = *b.rigidbody;
        const Place object = FromBt(b.body->getWorldTransform()).Then(b.offset.Inverse());
        engine::Transform& transform = rb.transform();
        transform.SetPosition(object.position);
        if (!rb.freezeRotation) transform.SetRotation(Unit(object.rotation));
        const Pose seen = PoseCache::WorldPose(rb.gameObject());
        b.lastSeen = b.pose = {seen.position, Unit(seen.rotation)};
        // The boxes moved with the body: queries see them where the step left them. (Bullet's
        // copies of carried triggers follow at the next sync.)
        auto follow = [this, &b](int slot) {
            ColliderRecord& r = colliders[std::size_t(slot)];
            const Place world = b.pose.Then(r.local);
            r.frame.center = world.position;
            r.frame.rotation = Unit(world.rotation);
            r.extent = r.frame.bounds().extents();
            if (r.activeIndex >= 0) SetBounds(r, true);
        };
        for (int child : b.children)
            follow(child);
        for (int trigger : b.carried)
            follow(trigger);
    }
}

void PhysicsWorld::Impl::Gather() {
    contacts.Begin();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int count = m->getNumContacts();
        if (count == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        for (int j = 0; j < count; ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            const int a = ColliderOf(o0, p.m_index0);
            const int b = ColliderOf(o1, p.m_index1);
            if (a < 0 || b < 0) continue;
            const ColliderRecord& ra = colliders[std::size_t(a)];
            const ColliderRecord& rb = colliders[std::size_t(b)];
            if (!ra.collider || !rb.collider) continue;
            const bool trigger = ra.trigger || rb.trigger;
            // Bullet keeps points a little past separation; only touching ones count, and a
            // trigger needs a real overlap.
            if (p.getDistance() > (trigger ? 0.0f : kContactOffset)) continue;
            const Vec3 point = FromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * btScalar(0.5));
            contacts.Add(a, ra.handle, b, rb.handle, trigger, point, FromBt(p.m_normalWorldOnB));
        }
    }
    contacts.Finish();
}

template <class Call>
void PhysicsWorld::Impl::NotifyBehaviours(int colliderSlot, Call call) {
    GameObject* objects[2] = {&colliders[std::size_t(colliderSlot)].collider->gameObject(),
                              &ContactObject(colliderSlot)};
    for (int k = 0; k < 2; ++k) {
        if (k == 1 && objects[1] == objects[0]) break;
        GameObject& go = *objects[k];
        // By index: a callback may add components.
        for (std::size_t i = 0; i < go.components().size(); ++i) {
            auto* behaviour = dynamic_cast<engine::Behaviour*>(go.components()[i].get());
            if (behaviour && !behaviour->IsDestroyed() && behaviour->isActiveAndEnabled()) call(*behaviour);
        }
    }
}

void PhysicsWorld::Impl::DeliverCollision(bool enter, int self, int other, const ContactTracker::Pair& pair,
                                          bool selfIsA) {
    for (int k = 0; k < pair.pointCount; ++k) {
        const ContactTracker::Point& p = pair.points[std::size_t(k)];
        delivered[std::size_t(k)] = {p.position, selfIsA ? p.normal : -p.normal};
    }
    const engine::Collision collision{&ContactObject(other), colliders[std::size_t(other)].collider,
                                      delivered.data(), pair.pointCount};
    NotifyBehaviours(self, [&](engine::Behaviour& b) {
        if (enter)
            b.OnCollisionEnter(collision);
        else
            b.OnCollisionExit(collision);
    });
}

void PhysicsWorld::Impl::Deliver() {
    const std::size_t count = contacts.events().size();
    for (std::size_t i = 0; i < count; ++i) {
        const ContactTracker::Event event = contacts.events()[i];
        const bool enter = event.change == ContactTracker::Change::enter;
        const ContactTracker::Pair& pair =
            enter ? contacts.current(event.pair) : contacts.previous(event.pair);
        Collider* a = LiveCollider(pair.a, pair.handleA);
        Collider* b = LiveCollider(pair.b, pair.handleB);
        if (!a || !b) continue;  // a destroyed collider gets no callbacks and gives none
        if (enter) {
            // An earlier callback of this step may have switched one of them off.
            if (!a->isActiveAndEnabled() || !b->isActiveAndEnabled()) continue;
            contacts.current(event.pair).reported = true;
        }
        if (pair.trigger) {
            NotifyBehaviours(pair.a, [b](engine::Behaviour& x) { x.OnTriggerEnter(*b); });
            if (LiveCollider(pair.b, pair.handleB))
                NotifyBehaviours(pair.b, [a](engine::Behaviour& x) { x.OnTriggerEnter(*a); });
        } else {
            DeliverCollision(enter, pair.a, pair.b, pair, true);
            if (LiveCollider(pair.a, pair.handleA) && LiveCollider(pair.b, pair.handleB))
                DeliverCollision(enter, pair.b, pair.a, pair, false);
        }
    }
}

// ---- 5. Queries ----

namespace {

// Inactive objects and disabled colliders are never found, whatever the query: the hidden part of
// the terrain pool and a coin already caught must not count.
bool Accepts(const Collider* c, std::uint32_t layerMask, QueryTriggers triggers) {
    if (!c || c->IsDestroyed() || !c->isActiveAndEnabled()) return false;
    if (c->isTrigger && triggers == QueryTriggers::ignore) return false;
    const int layer = c->gameObject().layer;
    return layer >= 0 && layer < 32 && (layerMask & (1u << layer)) != 0;
}

// Whether the ray, within maxDistance, passes through the box [lo, hi] (an empty box never).
bool RayMeetsBox(Vec3 origin, Vec3 inverseDir, const Bounds& box, float maxDistance) {
    float enter = 0, exit = maxDistance;
    const float o[3] = {origin.x, origin.y, origin.z}, inv[3] = {inverseDir.x, inverseDir.y, inverseDir.z};
    const float l[3] = {box.min.x, box.min.y, box.min.z}, h[3] = {box.max.x, box.max.y, box.max.z};
    for (int i = 0; i < 3; ++i) {
        float t0 = (l[i] - o[i]) * inv[i], t1 = (h[i] - o[i]) * inv[i];
        if (std::isnan(t0) || std::isnan(t1)) {  // parallel and on a slab's face
            if (o[i] < l[i] || o[i] > h[i]) return false;
            continue;
        }
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        exit = std::min(exit, t1);
        if (enter > exit) return false;
    }
    return l[0] <= h[0];
}

void ReportBadQuery(bool& reported, const char* what) {
    if (reported) return;
    reported = true;
    LogError("%s; such queries find nothing (reported once)", what);
}

}  // namespace

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance,
                           std::uint32_t layerMask, QueryTriggers triggers) {
    if (autoSyncTransforms) impl_->SyncForQuery();
    const float length = direction.Length();
    if (!Finite(origin) || !std::isfinite(length) || length < 1e-12f || std::isnan(maxDistance)) {
        static bool reported = false;
        ReportBadQuery(reported, "a ray was cast with a zero or non-finite origin, direction or distance");
        return false;
    }
    if (!(maxDistance > 0)) return false;
    const Vec3 dir = direction / length;
    const Vec3 inverse{1 / dir.x, 1 / dir.y, 1 / dir.z};

    const Impl& impl = *impl_;
    float best = maxDistance;
    int bestSlot = -1;
    Vec3 bestNormal;
    for (std::size_t i = 0; i < impl.active.size(); ++i) {
        if (!RayMeetsBox(origin, inverse, impl.activeBounds[i], best)) continue;
        const Impl::ColliderRecord& r = impl.colliders[std::size_t(impl.active[i])];
        if (!Accepts(r.collider, layerMask, triggers)) continue;
        float t;
        Vec3 n;
        if (r.frame.Raycast(origin, dir, best, t, n)) {
            best = t;
            bestSlot = impl.active[i];
            bestNormal = n;
        }
    }
    if (bestSlot < 0) return false;

    const Impl::ColliderRecord& r = impl.colliders[std::size_t(bestSlot)];
    hit.distance = best;
    hit.point = origin + dir * best;
    hit.normal = bestNormal;
    hit.collider = r.collider;
    hit.gameObject = &r.collider->gameObject();
    hit.rigidbody = r.body >= 0 ? impl.bodies[std::size_t(r.body)].rigidbody : nullptr;
    return true;
}

int PhysicsWorld::OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& results,
                                std::uint32_t layerMask, QueryTriggers triggers) {
    if (autoSyncTransforms) impl_->SyncForQuery();
    results.clear();
    if (!Finite(center) || !std::isfinite(radius)) {
        static bool reported = false;
        ReportBadQuery(reported, "a sphere overlap was asked with a non-finite centre or radius");
        return 0;
    }
    if (radius < 0) return 0;

    const Impl& impl = *impl_;
    const Vec3 reach{radius, radius, radius};
    const Bounds around{center - reach, center + reach};
    for (std::size_t i = 0; i < impl.active.size(); ++i) {
        const Bounds& b = impl.activeBounds[i];
        if (b.min.x > around.max.x || b.max.x < around.min.x || b.min.y > around.max.y ||
            b.max.y < around.min.y || b.min.z > around.max.z || b.max.z < around.min.z)
            continue;
        const Impl::ColliderRecord& r = impl.colliders[std::size_t(impl.active[i])];
        if (Accepts(r.collider, layerMask, triggers) && r.frame.TouchesSphere(center, radius))
            results.push_back(r.collider);
    }
    return int(results.size());
}

// ---- 6. The front ----

namespace {
std::vector<PhysicsWorld*>& Worlds() {
    static std::vector<PhysicsWorld*> worlds;
    return worlds;
}
}  // namespace

PhysicsWorld::PhysicsWorld(engine::World& world) : world_(world) {
    if (Find(world)) engine::ProgrammingError("this engine world already has a physics world");
    impl_ = std::make_unique<Impl>();
    Worlds().push_back(this);
    world_.AddSystem(this);
    // Colliders and bodies made before this world existed join now.
    for (GameObject* root : world_.Roots())
        Preload(*root);
}

void PhysicsWorld::Preload(GameObject& root) {
    std::vector<Rigidbody*> bodies;
    std::vector<Collider*> colliders;
    root.GetComponentsInChildren(bodies, true);
    root.GetComponentsInChildren(colliders, true);
    for (Rigidbody* b : bodies)
        if (!b->physicsWorld_ && !b->IsDestroyed()) Register(*b);
    for (Collider* c : colliders) {
        if (c->IsDestroyed()) continue;
        if (!c->physicsWorld_) Register(*c);
        if (c->isActiveAndEnabled()) Activate(*c);
    }
}

PhysicsWorld::~PhysicsWorld() {
    for (Impl::ColliderRecord& r : impl_->colliders)
        if (r.collider) r.collider->physicsWorld_ = nullptr;
    for (Impl::BodyRecord& b : impl_->bodies)
        if (b.rigidbody) b.rigidbody->physicsWorld_ = nullptr;
    impl_.reset();
    world_.RemoveSystem(this);
    auto& worlds = Worlds();
    worlds.erase(std::remove(worlds.begin(), worlds.end(), this), worlds.end());
}

PhysicsWorld* PhysicsWorld::Find(const engine::World& world) {
    for (PhysicsWorld* p : Worlds())
        if (&p->world_ == &world) return p;
    return nullptr;
}

PhysicsWorld& PhysicsWorld::Current() {
    PhysicsWorld* p = Find(engine::World::Current());
    if (!p) engine::ProgrammingError("the current engine world has no physics world");
    return *p;
}

Vec3 PhysicsWorld::gravity() const {
    return impl_->gravity;
}

void PhysicsWorld::SetGravity(Vec3 gravity) {
    if (!Finite(gravity)) {
        LogError.Line("a non-finite gravity was refused; the old one stays");
        return;
    }
    impl_->gravity = gravity;
}

void PhysicsWorld::SyncTransforms() {
    impl_->Sync(false, 0);
}

void PhysicsWorld::FixedStep(float dt) {
    if (!(dt > 0) || !std::isfinite(dt)) return;
    Impl& impl = *impl_;
    impl.Sync(true, dt);
    impl.dynamics.stepSimulation(dt, 0, dt);
    impl.WriteBack();
    impl.Gather();
    ++impl.steps;
    impl.Deliver();
}

PhysicsStats PhysicsWorld::Stats() const {
    PhysicsStats s;
    for (const Impl::ColliderRecord& r : impl_->colliders) {
        if (!r.collider) continue;
        ++s.colliders;
        if (r.role != Impl::Role::none) ++s.liveColliders;
    }
    for (const Impl::BodyRecord& b : impl_->bodies) {
        if (!b.rigidbody) continue;
        ++s.bodies;
        if (b.inWorld) ++s.liveBodies;
    }
    for (int i = 0; i < impl_->contacts.currentCount(); ++i)
        (impl_->contacts.current(i).trigger ? s.triggerPairs : s.touchingPairs) += 1;
    s.shapesBuilt = impl_->shapesBuilt;
    s.steps = impl_->steps;
    return s;
}

// A record slot: a freed one when there is one, else a new one at the end.
template <class Record>
int TakeSlot(std::vector<Record>& records, std::vector<int>& freeSlots) {
    if (!freeSlots.empty()) {
        const int slot = freeSlots.back();
        freeSlots.pop_back();
        return slot;
    }
    records.emplace_back();
    return int(records.size()) - 1;
}

void PhysicsWorld::Register(Collider& collider) {
    Impl& impl = *impl_;
    const int slot = TakeSlot(impl.colliders, impl.freeColliders);
    Impl::ColliderRecord& r = impl.colliders[std::size_t(slot)];
    r.collider = &collider;
    r.handle = collider.handle();
    collider.physicsWorld_ = this;
    collider.physicsSlot_ = slot;
    // Its Bullet object and shape, and room for all colliders to be active at once, are made now
    // (at load) rather than when a segment is first shown during a run. The shape fits the
    // object's scale as it is now; a later scale or size makes a new one.
    if (!r.object) r.object = std::make_unique<btCollisionObject>();
    r.spareShape.reset();  // a reused slot keeps nothing of its last collider's shapes
    const Vec3 half =
        HalfExtents(PoseCache::WorldPose(collider.gameObject()).scale, collider.LocalBox().size);
    if (Finite(half)) {
        r.shape = std::make_unique<btBoxShape>(ToBt(half));
        r.halfExtents = half;
        ++impl.shapesBuilt;
    }
    if (impl.active.capacity() < impl.colliders.size()) {
        const std::size_t room = std::max(impl.colliders.size(), 2 * impl.active.capacity());
        impl.active.reserve(room);
        impl.activeBounds.reserve(room);
        impl.dynamics.getCollisionObjectArray().reserve(int(room + impl.bodies.size()));
    }
}

void PhysicsWorld::Unregister(Collider& collider) {
    Impl& impl = *impl_;
    const int slot = collider.physicsSlot_;
    impl.Deactivate(slot);
    Impl::ColliderRecord& r = impl.colliders[std::size_t(slot)];
    r = Impl::ColliderRecord{};
    impl.freeColliders.push_back(slot);
    collider.physicsWorld_ = nullptr;
    collider.physicsSlot_ = -1;
}

void PhysicsWorld::Activate(Collider& collider) {
    Impl& impl = *impl_;
    Impl::ColliderRecord& r = impl.colliders[std::size_t(collider.physicsSlot_)];
    if (r.activeIndex >= 0) return;
    impl.membershipChanged = true;
    r.activeIndex = int(impl.active.size());
    impl.active.push_back(collider.physicsSlot_);
    impl.activeBounds.push_back({Vec3::One(), Vec3{}});  // nowhere until its first sync
}

void PhysicsWorld::Deactivate(Collider& collider) {
    impl_->Deactivate(collider.physicsSlot_);
}

void PhysicsWorld::Register(Rigidbody& body) {
    Impl& impl = *impl_;
    const int slot = TakeSlot(impl.bodies, impl.freeBodies);
    Impl::BodyRecord& b = impl.bodies[std::size_t(slot)];
    b.rigidbody = &body;
    b.handle = body.handle();
    body.physicsWorld_ = this;
    body.physicsSlot_ = slot;
    impl.membershipChanged = true;
}

void PhysicsWorld::Unregister(Rigidbody& body) {
    Impl& impl = *impl_;
    const int slot = body.physicsSlot_;
    Impl::BodyRecord& b = impl.bodies[std::size_t(slot)];
    // Its colliders find their new owner (or become static) at the next sync.
    while (!b.children.empty())
        impl.Detach(b.children.back());
    while (!b.carried.empty())
        impl.Detach(b.carried.back());
    if (b.inWorld) {
        impl.dynamics.removeRigidBody(b.body.get());
        --impl.objectsInWorld;
    }
    for (std::size_t i = 0; i < impl.liveBodies.size(); ++i)
        if (impl.liveBodies[i].second == slot)
            impl.liveBodies.erase(impl.liveBodies.begin() + std::ptrdiff_t(i));
    b = Impl::BodyRecord{};
    impl.freeBodies.push_back(slot);
    impl.membershipChanged = true;
    body.physicsWorld_ = nullptr;
    body.physicsSlot_ = -1;
}

Vec3 PhysicsWorld::BodyVelocity(int slot, bool angular) const {
    const Impl::BodyRecord& b = impl_->bodies[std::size_t(slot)];
    if (!b.body) return {};
    return FromBt(angular ? b.body->getAngularVelocity() : b.body->getLinearVelocity());
}

void PhysicsWorld::SetBodyVelocity(int slot, bool angular, Vec3 velocity) {
    if (!Finite(velocity)) {
        LogError("a non-finite velocity was refused for the rigidbody on '%s'",
                 impl_->bodies[std::size_t(slot)].rigidbody->gameObject().name.c_str());
        return;
    }
    impl_->EnsureBody(slot);
    btRigidBody& body = *impl_->bodies[std::size_t(slot)].body;
    if (angular)
        body.setAngularVelocity(ToBt(velocity));
    else
        body.setLinearVelocity(ToBt(velocity));
    if (!(velocity == Vec3{})) body.activate(true);
}

void PhysicsWorld::SetBodySleeping(int slot, bool sleeping) {
    impl_->EnsureBody(slot);
    btRigidBody& body = *impl_->bodies[std::size_t(slot)].body;
    if (sleeping) {
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.setActivationState(ISLAND_SLEEPING);
    } else {
        body.activate(true);
    }
}

bool PhysicsWorld::BodySleeping(int slot) const {
    const Impl::BodyRecord& b = impl_->bodies[std::size_t(slot)];
    return b.body && b.body->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace physics
