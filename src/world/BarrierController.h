// One barrier group on a segment: whether it is present on this pass or gives way to its
// alternative, how it moves towards the hero, its horn and lights as it comes close, and
// switching itself off once it is far enough behind.
#pragma once

#include <memory>

#include "platform/engine/Behaviour.h"

namespace audio {
class Clip;
}

class BarrierController : public engine::BehaviourT<BarrierController> {
public:
    float lengthBarrier = 5.0f;  // extent along z; the position is its centre
    int percentShow = 100;
    float speedMove = 0;  // along z per fixed step at game speed 1; negative comes towards the hero
    engine::Ref<engine::GameObject> objectOther;
    float farMoreHide = 0;
    engine::Ref<engine::GameObject> listLights;
    std::shared_ptr<const audio::Clip> audioHorn;
    int percentPlay = 100;
    float distancePlay = 70.0f;
    bool statusPlay = false;
    bool startNow = false;

    // The start-up decision on every segment reset, and when this barrier stands in for another
    // display. Virtual so the run lifecycle can be tried on a stand-in.
    virtual void CallStart();
    // The barrier is no longer live (the hero cleared it).
    virtual void ResetBarrier();

    void FixedUpdate() override;

    // Horn and lights are considered only for a barrier this close to the hero's lane.
    static constexpr float kLaneReach = 5.0f;
    static constexpr float kHeightReach = 7.0f;
    // Obstacles this short are not laid under a flying hero.
    static constexpr float kShortLength = 3.0f;
    // A run opens with this long in the middle lane before anything there can be reached.
    static constexpr float kFairStartSeconds = 2.0f;

    // How far ahead of the hero the middle lane stays clear on the menu and as a run starts:
    // the road and this barrier together cover it in the fair-start time at the start speed.
    float FairStartReach() const;

private:
    void Hide();
};
