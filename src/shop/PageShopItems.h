// The shop page, on the "MainCamera" child of its page root: coins, keys and the best score;
// a tab of consumables bought for coins (hoverboards, mystery boxes, head starts, score
// boosters) and a tab of upgrades that make the power-ups last longer. From here the player
// goes back to the menu, straight into a run, or to the leaderboard.
#pragma once

#include <vector>

#include "core/Seams.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/CallByName.h"
#include "platform/ui/Graphic.h"

class BuyItemController;
class UpgradesController;

class PageShopItems : public engine::BehaviourT<PageShopItems>, public PageEntry {
public:
    engine::Ref<ui::Label> textCoin, textKey, textHighScore;
    engine::Ref<engine::GameObject> panelBuyItem, panelUpgrades;
    std::vector<engine::Ref<BuyItemController>> listSingleItems;
    std::vector<engine::Ref<UpgradesController>> listUpgrades;

    engine::Ref<ui::Label> textBuyItemA, textBuyItemB, textUpgradeA, textUpgradeB, textSingleUse, textPlay;
    std::vector<engine::Ref<ui::Label>> textBuy;
    engine::Ref<ui::Label> textHoverboard, textHoverboardNote, textChestBox, textChestBoxNote, textHeadStart,
        textHeadStartNote, textScoreBooster, textScoreBoosterNote;
    engine::Ref<ui::Label> textJetpack, textJetpackNote, textSuperSneaker, textSuperSneakerNote, textMagnet,
        textMagnetNote, textMultiplier, textMultiplierNote, textHoverbike, textHoverbikeNote, textHoverboardU,
        textHoverboardUNote;

    void CallStart() override;
    void ButtonBuyItemClick();
    void ButtonUpgradesClick();
    void ButtonPlayClick();
    void ButtonGoHomeClick();
    void ButtonRankClick();
    void UpdateCoins();
    void UpdateKeys();
    void ChangeAllLanguage();
    void Update() override;  // the back key

    KD_CALLABLE_TABLE(PageShopItems) {
        KD_BIND(CallStart);
        KD_BIND(ButtonBuyItemClick);
        KD_BIND(ButtonUpgradesClick);
        KD_BIND(ButtonPlayClick);
        KD_BIND(ButtonGoHomeClick);
        KD_BIND(ButtonRankClick);
        KD_BIND(ChangeAllLanguage);
    }

private:
    void ShowTab(bool buyItems);
};
