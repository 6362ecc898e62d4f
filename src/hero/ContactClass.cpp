#include "hero/ContactClass.h"

#include <cmath>

namespace contact {
namespace {

bool InLaneCameFrom(const Touch& t) {
    return std::fabs(t.partCentre.x - t.cameFromX) < kLaneReach;
}

bool IsRampStep(const Touch& t) {
    const std::optional<Barrier>& b = t.barrier;
    return b && b->type == TypeBarrier::neverFall && !b->wallLeft && !b->wallRight &&
           t.partTop - t.hero.y <= kRampStepHeight;
}

// Where the point lies: under the hero, on a side, or straight ahead.
TypeCollider ByPoint(const Touch& t, engine::Vec3 l) {
    const std::optional<Barrier>& b = t.barrier;
    const float floor = t.rolling ? kFloorRolling : kFloorStanding;
    if (l.y < floor) {
        if (b && b->type != TypeBarrier::neverFall && t.worldY < t.partTop - kFaceDepth)
            return TypeCollider::front;
        return TypeCollider::bottom;
    }
    if (l.x < -kSideOffset || l.x > kSideOffset) {
        if (InLaneCameFrom(t)) return TypeCollider::front;
        return l.x < -kSideOffset ? TypeCollider::left : TypeCollider::right;
    }
    // Straight ahead: a part already behind the hero, or a ramp in the lane it came from, is
    // ground to run on.
    if (t.partCentre.z < t.hero.z || (b && b->type == TypeBarrier::neverFall && InLaneCameFrom(t)))
        return TypeCollider::bottom;
    return TypeCollider::front;
}

// A side wall is a side whatever the point said, unless the point already found a side.
TypeCollider WallTest(const Barrier& b, TypeCollider byPoint) {
    if (b.wallLeft) return TypeCollider::left;
    if (b.wallRight) return TypeCollider::right;
    return byPoint;
}

}  // namespace

TypeCollider Classify(const Touch& t) {
    TypeCollider c = TypeCollider::front;
    if (IsRampStep(t))
        c = TypeCollider::bottom;
    else if (t.local)
        c = ByPoint(t, *t.local);

    if (!t.barrier) return c;
    const Barrier& b = *t.barrier;
    switch (b.type) {
        case TypeBarrier::slowSpeed:
            return TypeCollider::slower;
        case TypeBarrier::alwaysFall:
            return WallTest(b, TypeCollider::front);
        default:
            return c == TypeCollider::bottom || c == TypeCollider::front ? WallTest(b, c) : c;
    }
}

}  // namespace contact
