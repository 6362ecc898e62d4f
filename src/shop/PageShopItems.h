// The shop page, on the "MainCamera" child of its page root: hoverboards, head starts, score
// boosters, mystery boxes and the upgrades. Until the shop is built it shows its title and the way
// back to the menu.
#pragma once

#include "core/ComingSoon.h"
#include "core/Seams.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/CallByName.h"

class PageShopItems : public engine::BehaviourT<PageShopItems>, public PageEntry {
public:
    engine::Ref<engine::GameObject> pageRoot;
    ComingSoon comingSoon;

    // Fills and shows the page. Virtual so the run lifecycle can be tried on a stand-in.
    void CallStart() override;
    void ButtonBackClick();
    void OnEnable() override;
    void Update() override;  // the back key

    KD_CALLABLE_TABLE(PageShopItems) {
        KD_BIND(CallStart);
        KD_BIND(ButtonBackClick);
    }
};
