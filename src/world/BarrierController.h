// One barrier group on a segment: whether it is present on this pass or gives way to its
// alternative, how it moves towards the hero, and its horn and lights. The fields are the
// segment data; the per-step behaviour comes with the barriers feature.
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

    // The start-up decision on every segment reset: filled in by the barriers feature.
    virtual void CallStart();
    // Virtual until the barriers feature lands, so the run lifecycle can be tried on a stand-in.
    virtual void ResetBarrier();
};
