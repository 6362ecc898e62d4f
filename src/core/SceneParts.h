// The main scene's references, grouped by the builder that makes them: the menu, the run
// interface with the bonus backdrop, the dialogs, the page roots and the power-up models the hero
// wears. The main page carries each group as a base, so a builder returns its group whole and the
// page takes it in one assignment; when the page wakes, Modules takes the groups the other
// folders share, again one assignment a group (Modules::BindSceneParts).
#pragma once

#include "core/SceneTypes.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

// The menu: counters, their free offers, tap to play and the buttons to the other pages.
struct MainMenuParts {
    engine::Ref<engine::GameObject> containUIMenu;
    engine::Ref<ui::Label> textTotalSkis, textTotalKeys;    // the counters
    engine::Ref<ui::Label> textSkis, textKey;               // the same counters, refreshed after a change
    engine::Ref<engine::GameObject> parentSkis, parentKey;  // anchors of the plus notices
    engine::Ref<engine::GameObject> butShareVideo;
    engine::Ref<ui::Image> imgRecordIcon;
    engine::Ref<ui::Label> textTapToPlay, textButMission, textButChallenge, textButTopRun, textButHero,
        textButShop, textButOnline, textButApply, textButCancel, textButUpVideo, textFindOpponents,
        textNoteGetFree;
};

// The in-run interface, its templates and effects, and the bonus road's backdrop.
struct RunInterfaceParts {
    engine::Ref<engine::GameObject> containUIPlay;
    engine::Ref<engine::GameObject> buttonPause;  // carries a ButtonStatus
    engine::Ref<ui::Label> textCoinPlay, textScorePlay, textXPointPlay, textHighScore;
    engine::Ref<engine::GameObject> containMesItems, containButtonBuy, containEffectAddPoint;
    engine::Ref<engine::GameObject> panelShowEatItemsLeft, panelShowEatItemsRight;
    engine::Ref<engine::GameObject> panelShowBuyItems;  // one consumable button
    engine::Ref<engine::GameObject> panelEffectAddPoint, panelHighScoreNow, panelViewEnemy, panelGameGuide,
        panelMissions, panelChallenge, panelBonus, panelCrackGlass, panelFakeCity;
    engine::Ref<engine::GameObject> panelBGEffectBonus, panelTextEffectBonus, panelTextEffectWinLose;
    engine::Ref<engine::GameObject> parSpeedFly, parReborn, parSkisCollider;  // effects
    engine::Ref<engine::GameObject> parentResultOnline;
};

// The dialogs the page opens, and the labels of theirs that the page fills.
struct PageDialogParts {
    engine::Ref<engine::GameObject> mesSaveMeBox, mesPauseGame, mesCountTime, mesNotEnoughKey, mesSetting;
    engine::Ref<engine::GameObject> getSkisBox, getKeysBox;
    engine::Ref<engine::GameObject> missionsBox, challengeBox;
    engine::Ref<engine::GameObject> listLanguageBox, rateBox, shareFBBox, inviteFBBox;
    engine::Ref<engine::GameObject> networkBox, roomBox, findOpponentsBox;
    engine::Ref<engine::GameObject> bonusFirstBox, resultOnlineBox;
    engine::Ref<ui::Label> textNeedKeys, textTotalKeySave;  // the not-enough-keys dialog
    engine::Ref<ui::Label> textTitleBonusFirst, textContentBonusFirst, textButtonBonusFirst;
};

// The roots of the six pages; switching pages hides one and shows another.
struct PageRootParts {
    engine::Ref<engine::GameObject> containMainGame, containHeroConstruct, containAchievement,
        containShopItem, containHighScore, containOpenBox;
};

// The power-up models the cast makes and the hero wears (sneakers, magnet, jetpack, hoverbike).
struct HeroItemParts {
    engine::Ref<engine::GameObject> itemShoeLeft, itemShoeRight, itemMagnet, itemRocket, itemCable;
};
