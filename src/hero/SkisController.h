// A hoverboard's catalogue card.
#pragma once

#include <string>

#include "core/SceneTypes.h"
#include "platform/engine/Behaviour.h"

// Adds only public data to the behaviour base, with no checks on the values.
class SkisController : public engine::BehaviourT<SkisController> {
public:
    // Kept as text, so leading zeros are part of the id.
    std::string idSkis = "001";
    float costSkis = 10000;
    int noteSkis = 0;
    ui::SpritePtr iconSale;
};
