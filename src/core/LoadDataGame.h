// The first thing the main scene does: count the program start, start the free-reward clocks
// on the very first start, and load the saved record into the shared state.
#pragma once

#include "platform/engine/Behaviour.h"

class LoadDataGame : public engine::BehaviourT<LoadDataGame> {
public:
    engine::Ref<engine::GameObject> listResources;

    void Awake() override;

    static constexpr int maxUseGame = 1000;
};
