// A waiting indicator that goes away by itself: it hides its object once the watched image
// shows a picture (the opponent's first live frame).
#pragma once

#include "core/SceneTypes.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

class AutoDisableMe : public engine::BehaviourT<AutoDisableMe> {
public:
    engine::Ref<ui::Image> imageCheck;

    void FixedUpdate() override;
};
