// The main page behaviour on the main camera; for now only the chaser it made, which a revival
// restarts. The main page feature builds the menu, the run interface and the input here.
#pragma once

#include "platform/engine/Behaviour.h"

class PageMainGame : public engine::BehaviourT<PageMainGame> {
public:
    // The chaser made for the menu and the run (it carries the EnemyController).
    engine::Ref<engine::GameObject> createEnemyLeft;
};
