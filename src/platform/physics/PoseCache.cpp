/*
 * Poses are built by walking up the parent chain to the nearest object that carries a listed body,
 * or past the root, then composing local transforms back down. Reset supplies the body list and
 * drops the cached parent. Place then answers each object from its parent's cached placement plus
 * one composition step, and falls back to a full Walk for roots and body objects. Results hold
 * only while the transforms above the cached parent and the body list stay unchanged, so Reset
 * must precede each round of Place calls. WorldPose stands apart from this state and composes from
 * the root every time.
 */
#include "platform/physics/PoseCache.h"

#include <cmath>

namespace physics {

using engine::GameObject;
using engine::Vec3;

namespace {
// Infinity fails as well as NaN, and one bad component is enough to reject the vector.
bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

// Tells only whether the numbers are finite: a zero scale or an unnormalised rotation still
// passes.
bool Pose::IsFinite() const {
    return Finite(position) && Finite(scale) && std::isfinite(rotation.x) && std::isfinite(rotation.y) &&
           std::isfinite(rotation.z) && std::isfinite(rotation.w);
}

// The child's offset is scaled by this pose, then rotated, then added to its position, so the
// order matters. With position (10,0,0), no rotation and scale 2, a child at local (1,0,0) lands
// at (12,0,0). Scales multiply without regard to the child's rotation, which is where skew is
// dropped.
Pose Pose::Then(const engine::Transform& local) const {
    return {position + rotation * engine::Scale(scale, local.localPosition()),
            rotation * local.localRotation(), engine::Scale(scale, local.localScale())};
}

// Only the pointer is kept, so the list must outlive the Place calls that follow. Null means no
// bodies, and every pose then comes out in the world.
void PoseCache::Reset(const BodyList* bodies) {
    bodies_ = bodies;
    // Place never compares a null parent with this, so null forces a fresh Walk for the first
    // object that needs the cache.
    cachedParent_ = nullptr;
}

// A linear search that returns the first match. Callers take any negative number as no body, so
// the listed numbers must be zero or above.
int PoseCache::BodyOn(const GameObject* object) const {
    if (!bodies_) return -1;
    for (const auto& [bodyObject, number] : *bodies_)
        if (bodyObject == object) return number;
    return -1;
}

// Uses chain_ as scratch space, so its capacity is reused between calls and one cache cannot serve
// two threads at once.
Placement PoseCache::Walk(const GameObject& object) {
    // Up to the first body object (whose frame the pose is given in) or past the root.
    chain_.clear();
    Placement placement;
    // The search starts at the object itself, so an object with its own body is placed on that
    // body, not on one higher up. If the loop runs past the root, placement.body is left at -1 by
    // the last BodyOn.
    for (const GameObject* at = &object; at; at = at->parent()) {
        placement.body = BodyOn(at);
        if (placement.body >= 0) {
            // The body's frame leaves out its position and rotation but keeps its scale: under a
            // body of scale 2, a child at local (1,0,0) sits at (2,0,0). The body object is not
            // pushed on the chain, or its own transform would be applied as well.
            placement.pose.scale = at->transform().lossyScale();
            break;
        }
        chain_.push_back(at);
    }
    // The chain was gathered from the object upwards, so it is composed from the back, topmost
    // ancestor first. The test decrements the unsigned index before use, which also lets an empty
    // chain skip the loop.
    for (std::size_t i = chain_.size(); i-- > 0;)
        placement.pose = placement.pose.Then(chain_[i]->transform());
    return placement;
}

// Gives the same placement as Walk, but siblings asked for one after another share a single walk
// of their parent.
Placement PoseCache::Place(const GameObject& object) {
    const GameObject* parent = object.parent();
    // An object with its own body starts a new frame, so its parent's placement, on another body
    // or in the world, must not be used for it.
    if (!parent || BodyOn(&object) >= 0) return Walk(object);
    // There is one entry only: alternating between two parents walks the chain on every call.
    if (parent != cachedParent_) {
        cached_ = Walk(*parent);
        cachedParent_ = parent;
    }
    return {cached_.body, cached_.pose.Then(object.transform())};
}

// Recurses to the root and composes on the way back, so the stack depth equals the object's depth
// in the hierarchy.
Pose PoseCache::WorldPose(const GameObject& object) {
    const GameObject* parent = object.parent();
    return (parent ? WorldPose(*parent) : Pose{}).Then(object.transform());
}

}  // namespace physics
