// The contact rule on plain numbers: each side, and each threshold from both of its sides.
#include "hero/ContactClass.h"

#include <gtest/gtest.h>

using contact::Barrier;
using contact::Touch;
using engine::Vec3;

namespace {

// A touch at `local` on a part 1 high standing in the hero's lane, 3 ahead; the hero stands at
// the origin and came from the lane to the left (x = -2).
Touch At(Vec3 local) {
    Touch t;
    t.local = local;
    t.worldY = 1.25f + local.y * 2.5f;
    t.partTop = 1;
    t.partCentre = {0, 0.5f, 3};
    t.hero = {0, 0, 0};
    t.cameFromX = -2;
    return t;
}

Touch With(Touch t, Barrier b) {
    t.barrier = b;
    return t;
}

constexpr Barrier kNormal{TypeBarrier::normal, false, false};
constexpr Barrier kAlwaysFall{TypeBarrier::alwaysFall, false, false};
constexpr Barrier kNeverFall{TypeBarrier::neverFall, false, false};
constexpr Barrier kSlow{TypeBarrier::slowSpeed, false, false};
constexpr Barrier kWallLeft{TypeBarrier::normal, true, false};
constexpr Barrier kWallRight{TypeBarrier::normal, false, true};

TEST(ContactClass, WhereAndWhatWasTouchedGiveTheClass) {
    // The floor limits, rolling and standing.
    Touch rollingAt03 = At({0, -0.3f, 0});
    rollingAt03.rolling = true;
    Touch rollingAtLimit = At({0, -0.1f, 0});
    rollingAtLimit.rolling = true;
    Touch rollingBelowLimit = At({0, -0.1001f, 0});
    rollingBelowLimit.rolling = true;
    // Under the hero, but far down the face of a tall part.
    Touch deep = At({0, -0.5f, 0});
    deep.partTop = 4;
    deep.worldY = 2.5f - 0.0001f;  // just over 1.5 below the top
    Touch shallow = deep;
    shallow.worldY = 2.5f;  // exactly 1.5 below: still the top
    // A side of a part standing in (or just outside) the lane the hero came from.
    Touch oldLane = At({0.5f, 0, 0});
    oldLane.partCentre.x = -2 + 1.4999f;
    Touch pastOldLane = oldLane;
    pastOldLane.partCentre.x = -2 + 1.5f;
    // Straight ahead, the part's centre already behind the hero.
    Touch behind = At({0, 0, 0.4f});
    behind.partCentre.z = -0.0001f;
    Touch level = behind;
    level.partCentre.z = 0;
    // Straight ahead, a ramp part in the lane the hero came from.
    Touch rampOldLane = With(At({0, 0, 0.4f}), kNeverFall);
    rampOldLane.partTop = 3;
    rampOldLane.partCentre.x = -1;
    // A ramp step no higher than the knees is the slope under the hero, whatever the point.
    Touch step = With(At({0.5f, 0.2f, 0.4f}), kNeverFall);
    step.partTop = 1.0f;
    Touch tallStep = step;
    tallStep.partTop = 1.0001f;
    Touch stepWithoutPoint = step;
    stepWithoutPoint.local.reset();
    Touch noPoint = At({});
    noPoint.local.reset();
    // A wall touched under the hero, and a slowing part touched on its side.
    Touch wallUnder = With(At({0, -0.5f, 0}), kWallRight);
    Touch slowSide = With(At({0.5f, 0, 0}), kSlow);

    struct Case {
        const char* name;
        Touch touch;
        TypeCollider expected;
    };
    const Case cases[] = {
        {"under the feet", At({0, -0.5f, 0}), TypeCollider::bottom},
        {"standing: -0.3 is not ground", At({0, -0.3f, 0}), TypeCollider::front},
        {"standing: exactly at the limit is not ground", At({0, -0.4f, 0}), TypeCollider::front},
        {"standing: just below the limit is ground", At({0, -0.4001f, 0}), TypeCollider::bottom},
        {"rolling: -0.3 is ground", rollingAt03, TypeCollider::bottom},
        {"rolling: exactly at the limit is not ground", rollingAtLimit, TypeCollider::front},
        {"rolling: just below the limit is ground", rollingBelowLimit, TypeCollider::bottom},
        {"under, far down a barrier's face", With(deep, kNormal), TypeCollider::front},
        {"under, exactly 1.5 down a barrier's face", With(shallow, kNormal), TypeCollider::bottom},
        {"under, far down a ramp's face", With(deep, kNeverFall), TypeCollider::bottom},
        {"under, far down a plain object's face", deep, TypeCollider::bottom},
        {"right side", At({0.5f, 0, 0}), TypeCollider::right},
        {"left side", At({-0.5f, 0, 0}), TypeCollider::left},
        {"exactly at the side offset is ahead", At({0.05f, 0, 0.4f}), TypeCollider::front},
        {"just past the side offset is a side", At({0.0501f, 0, 0}), TypeCollider::right},
        {"just past the side offset, left", At({-0.0501f, 0, 0}), TypeCollider::left},
        {"side of a part in the old lane", oldLane, TypeCollider::front},
        {"side of a part 1.5 from the old lane", pastOldLane, TypeCollider::right},
        {"straight ahead", At({0, 0, 0.4f}), TypeCollider::front},
        {"ahead but the centre is behind", behind, TypeCollider::bottom},
        {"ahead with the centre level", level, TypeCollider::front},
        {"ahead, a ramp in the old lane", rampOldLane, TypeCollider::bottom},
        {"ramp step at knee height", step, TypeCollider::bottom},
        {"ramp step just above knee height", tallStep, TypeCollider::right},
        {"ramp step with no point", stepWithoutPoint, TypeCollider::bottom},
        {"no point at all", noPoint, TypeCollider::front},
        {"slowing part under the feet", With(At({0, -0.5f, 0}), kSlow), TypeCollider::slower},
        {"slowing part on the side", slowSide, TypeCollider::slower},
        {"always-fall part under the feet", With(At({0, -0.5f, 0}), kAlwaysFall), TypeCollider::front},
        {"always-fall part on the side", With(At({0.5f, 0, 0}), kAlwaysFall), TypeCollider::front},
        {"left wall ahead", With(At({0, 0, 0.4f}), kWallLeft), TypeCollider::left},
        {"right wall under the feet", wallUnder, TypeCollider::right},
        {"left wall touched on its right stays right", With(At({0.5f, 0, 0}), kWallLeft),
         TypeCollider::right},
        {"always-fall left wall on the side",
         With(At({0.5f, 0, 0}), Barrier{TypeBarrier::alwaysFall, true, false}), TypeCollider::left},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(contact::Classify(c.touch), c.expected);
    }
}

}  // namespace
