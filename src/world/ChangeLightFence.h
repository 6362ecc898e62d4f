// A traffic light beside the track: its lamp changes colour at random intervals, red → green →
// yellow → red, or red → green → red on a light that has no yellow. The intervals come from the
// cosmetic random stream, so the lights never move the run's own numbers.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/render/SceneComponents.h"

class ChangeLightFence : public engine::BehaviourT<ChangeLightFence> {
public:
    render::MaterialPtr lightRed, lightGreen, lightYellow;  // yellow may be absent
    engine::Vec2 timeChange{5, 10};                         // shortest and longest time between changes, s
    bool lightRedNow = true;
    bool lightYellowNow = false;
    engine::Ref<render::MeshRenderer> myMesh;  // the lamp; the renderer on this object when unset

    void Start() override;
    void UpdateNewLight();
    KD_CALLABLE_TABLE(ChangeLightFence) { KD_BIND(UpdateNewLight); }

private:
    void Show(const render::MaterialPtr& material);
    void Schedule();
};
