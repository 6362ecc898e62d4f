// The placements of a power-up or hoverboard model on each character, carried by the model's
// template and read by Modules::SetModelUseItem when the model is put on the hero.
#pragma once

#include <string_view>
#include <vector>

#include "core/SetupItemBody.h"
#include "platform/engine/Behaviour.h"

class ItemAddHero : public engine::BehaviourT<ItemAddHero> {
public:
    std::vector<SetupItemBody> setupItem;  // authored in the template; empty until then

    // The first placement authored for that body, or null: a character the model was never
    // fitted to gets no model rather than one hanging in the wrong place.
    const SetupItemBody* FindSetup(std::string_view codeBody) const;
};
