// The class of a solid contact, from where it touched the hero's collider and what kind of part
// was touched. Nothing here reads or changes the scene: the hero gathers the values and acts on
// the answer, so each rule can be checked with plain numbers.
#pragma once

#include <optional>

#include "hero/TypeAniRun.h"
#include "platform/engine/Math.h"
#include "world/TypeBarrier.h"

namespace contact {

// Below this height in the collider's frame the touch is under the hero. Rolling halves the
// collider, so its feet sit much closer to the centre.
inline constexpr float kFloorStanding = -0.4f;
inline constexpr float kFloorRolling = -0.1f;
// Further than this from the collider's centre line (in its own x) the touch is on a side.
inline constexpr float kSideOffset = 0.05f;
// A part whose centre is this close (in x) to where the hero came from stands in that lane.
inline constexpr float kLaneReach = 1.5f;
// A touch under the hero lower than this below the part's top hit its face, not its top.
inline constexpr float kFaceDepth = 1.5f;
// A ramp's slope is a stair of thin boxes: a step whose top is no higher than this above the
// hero's feet is the slope under it, wherever its face was touched (the slope rises faster than
// a frame's lift when the run is quick).
inline constexpr float kRampStepHeight = 1.0f;

// What the hero knows about a touched barrier part.
struct Barrier {
    TypeBarrier type = TypeBarrier::normal;
    bool wallLeft = false;
    bool wallRight = false;
};

struct Touch {
    // The touch in the frame of the hero's collider; none when the contact brought no point.
    std::optional<engine::Vec3> local;
    float worldY = 0;  // the touch's height in the world
    float partTop = 0;
    engine::Vec3 partCentre;
    engine::Vec3 hero;    // the hero's position
    float cameFromX = 0;  // x of the lane the hero came from
    bool rolling = false;
    std::optional<Barrier> barrier;
};

// bottom, left, right, front or slower; never top.
TypeCollider Classify(const Touch& touch);

}  // namespace contact
