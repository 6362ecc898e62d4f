// The characters and boards page, on the "MainCamera" child of its page root, where the player
// buys and chooses a character and a hoverboard. Until it is built it shows its title and the way
// back to the menu.
#pragma once

#include "core/ComingSoon.h"
#include "core/Seams.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/CallByName.h"

class PageConstructHero : public engine::BehaviourT<PageConstructHero>, public PageEntry {
public:
    engine::Ref<engine::GameObject> pageRoot;
    ComingSoon comingSoon;

    // Fills and shows the page. Virtual so the run lifecycle can be tried on a stand-in.
    void CallStart() override;
    void ButtonBackClick();
    void OnEnable() override;
    void Update() override;  // the back key

    KD_CALLABLE_TABLE(PageConstructHero) {
        KD_BIND(CallStart);
        KD_BIND(ButtonBackClick);
    }
};
