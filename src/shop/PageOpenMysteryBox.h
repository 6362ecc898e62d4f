// The mystery-box page, on the "MainCamera" child of its page root, that opens the boxes collected
// in a run once the run is over. Until it is built it shows its title and the way back to the
// menu.
#pragma once

#include "core/ComingSoon.h"
#include "core/Seams.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/CallByName.h"

class PageOpenMysteryBox : public engine::BehaviourT<PageOpenMysteryBox>, public PageEntry {
public:
    engine::Ref<engine::GameObject> pageRoot;
    ComingSoon comingSoon;

    // Fills and shows the page. Virtual so the run lifecycle can be tried on a stand-in.
    void CallStart() override;
    void ButtonBackClick();
    void OnEnable() override;
    void Update() override;  // the back key

    KD_CALLABLE_TABLE(PageOpenMysteryBox) {
        KD_BIND(CallStart);
        KD_BIND(ButtonBackClick);
    }
};
