// An upgrade row of the shop: the price of the power-up's next level and a bar of its level.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/ui/Graphic.h"

class UpgradesController : public engine::BehaviourT<UpgradesController> {
public:
    int codeItem = 0;  // 0 jetpack, 1 sneakers, 2 magnet, 3 multiplier, 4 hoverbike, 5 hoverboard
    engine::Ref<ui::Image> progressBox;
    engine::Ref<ui::Label> textCost;
    engine::Ref<ui::Label> textNote;
    float maxCost = 256000;

    void Start() override;
    void LoadDataNow();
    // What the next level costs.
    int Price() const;
};

// The level field of an upgrade code and its save operation; null for an unknown code.
int* UpgradeLevel(int codeItem);
void SaveUpgradeLevel(int codeItem);
