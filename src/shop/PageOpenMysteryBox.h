// The mystery-box page, on the "MainCamera" child of its page root. It opens the boxes one
// after another: a tap opens the box, the reward comes out half a second later and is granted
// and saved at once, and the next tap goes on to the next box, or, after the last, to the page
// named in Modules::nextPageOpenBox (the leaderboard after a run, the shop after a purchase).
#pragma once

#include <vector>

#include "core/Seams.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/CallByName.h"
#include "platform/ui/Graphic.h"

class PageOpenMysteryBox : public engine::BehaviourT<PageOpenMysteryBox>, public PageEntry {
public:
    // Coins, keys, hoverboards, head starts, score boosters, each carrying ItemBonusInformation.
    std::vector<engine::Ref<engine::GameObject>> listItemBonus;
    engine::Ref<engine::GameObject> containItemBonus;
    engine::Ref<engine::GameObject> mysteryBox, effectAura, effectExplosion;  // templates
    engine::Ref<engine::GameObject> containBox;  // where the box and its glow are made
    engine::Ref<ui::Label> textKey, textCoin, textBox, textStatus, textTitleItem, textNoteItem;
    float timeCreateItem = 0.5f;
    bool openDone = false;
    bool allowTap = true;
    engine::Ref<engine::GameObject> mysteryBoxUse, effectAuraUse, itemBonus;

    void CallStart() override;
    void TapScene();
    void CreateItemBonus();
    void AllowClickTap() { allowTap = true; }
    void Update() override;  // the back key

    // The reward kind of a draw of 0..99 by the catalogue's chances: 0 coins … 4 score boosters.
    static int KindOfDraw(int r);
    // Grants `amount` of the reward kind and saves it; returns what was really added, which is
    // less than `amount` when a stock reaches its cap. Coins come in whole hundreds.
    static int GrantReward(int kind, int amount);

    KD_CALLABLE_TABLE(PageOpenMysteryBox) {
        KD_BIND(CallStart);
        KD_BIND(TapScene);
        KD_BIND(CreateItemBonus);
        KD_BIND(AllowClickTap);
    }
};
