// The stock line of a shop row ("Total: 5"), written before the first frame and again at every
// language change.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/ui/Graphic.h"

class BuyItemController : public engine::BehaviourT<BuyItemController> {
public:
    int codeItem = 2;
    engine::Ref<ui::Label> textTotal;

    void Start() override { LoadDataNow(); }
    void LoadDataNow();
};
