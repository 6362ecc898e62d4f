// Shows a board under the character on the menus while the player owns boards but none is
// attached.
#pragma once

#include "platform/engine/Behaviour.h"

class CheckUseSkis : public engine::BehaviourT<CheckUseSkis> {
public:
    engine::Ref<engine::GameObject> boneControllSkis;
    engine::Ref<engine::GameObject> meshShowSkis;
    void FixedUpdate() override;
};
