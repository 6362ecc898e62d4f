// Where scene objects are, for the physics sync: the pose of each collider's object in the frame
// that matters to the physics. For an object under a live rigidbody that is the body object's
// own frame (so a collider's place on the body does not change from step to step as the body
// moves); for any other object it is the world.
//
// Every fixed step the physics reads the pose of every active collider, as the whole track moves
// towards the hero by transform writes. Walking each collider's parent chain again for every
// sibling would repeat the same work: colliders of one segment were created together and sit next
// to each other in the collider list, so a one-entry cache of the last parent's placement does
// most of it. The cache lives for one sync only.
//
// Scale is "lossy" as game engines report it: the product of the local scales along the chain,
// ignoring the skew that a non-uniform scale under a rotated child would give.
#pragma once

#include <utility>
#include <vector>

#include "platform/engine/GameObject.h"

namespace physics {

struct Pose {
    engine::Vec3 position;
    engine::Quat rotation;
    engine::Vec3 scale = engine::Vec3::One();

    bool operator==(const Pose&) const = default;
    bool IsFinite() const;
    // The pose of `local`'s placement applied on top of this one.
    Pose Then(const engine::Transform& local) const;
};

struct Placement {
    int body = -1;  // the live rigidbody the object moves with (the caller's number), or -1
    Pose pose;      // in that body object's frame (its scale included), or in the world
};

class PoseCache {
public:
    // The objects that carry a live rigidbody, with the number the caller knows each one by.
    using BodyList = std::vector<std::pair<const engine::GameObject*, int>>;

    // Forgets the cached parent; call at the start of each sync, as poses change between syncs.
    void Reset(const BodyList* bodies);
    Placement Place(const engine::GameObject& object);
    // The world pose, without the cache or bodies.
    static Pose WorldPose(const engine::GameObject& object);

private:
    int BodyOn(const engine::GameObject* object) const;
    Placement Walk(const engine::GameObject& object);

    const BodyList* bodies_ = nullptr;
    const engine::GameObject* cachedParent_ = nullptr;
    Placement cached_;
    std::vector<const engine::GameObject*> chain_;
};

}  // namespace physics
