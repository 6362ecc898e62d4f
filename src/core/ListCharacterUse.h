// The catalogue of character and hoverboard templates, bound into the shared state before the
// main page builds its menu characters.
#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"

class ListCharacterUse : public engine::BehaviourT<ListCharacterUse> {
public:
    std::vector<engine::Ref<engine::GameObject>> listHeroUse;
    std::vector<engine::Ref<engine::GameObject>> listSkisUse;

    void Awake() override;
    void Start() override;
};
