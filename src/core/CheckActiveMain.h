// Shows and hides the terrain pool together with the object that carries this behaviour.
#pragma once

#include "platform/engine/Behaviour.h"

class CheckActiveMain : public engine::BehaviourT<CheckActiveMain> {
public:
    void OnEnable() override;
    void OnDisable() override;
};
