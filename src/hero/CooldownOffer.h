// The menu's two offers of a free board or a free key for watching a rewarded video. The offer
// fills over `secondsCooldown` seconds from the last time it was taken.
#pragma once

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/CallByName.h"

namespace ui {
class Image;
class Label;
}  // namespace ui

class CooldownOffer : public engine::Behaviour {
public:
    int secondsCooldown = 15;
    engine::Ref<ui::Label> textTitle, textInfo, textStatus;
    engine::Ref<ui::Image> runProgress;
    engine::Ref<ui::Label> textNumMenu;
    bool allowClick = false;

    void ShowMessageBox();
    void UpdateTime();
    void ButtonViewAdsClick();
    void ButtonCloseClick();
    void CallReward(bool obj);

    KD_CALLABLE_TABLE(CooldownOffer) {
        KD_BIND(ShowMessageBox);
        KD_BIND(UpdateTime);
        KD_BIND(ButtonViewAdsClick);
        KD_BIND(ButtonCloseClick);
    }

protected:
    // "GetSkis" / "GetKey", the reward name of Modules::itemBonusViewAds, and the texts.
    virtual const char* StoredTime() const = 0;
    virtual const char* RewardName() const = 0;
    virtual bool ForKeys() const = 0;
};

class CooldownSkis : public engine::BehaviourT<CooldownSkis, CooldownOffer> {
public:
protected:
    const char* StoredTime() const override { return "GetSkis"; }
    const char* RewardName() const override { return "Skis"; }
    bool ForKeys() const override { return false; }
};

class CooldownKey : public engine::BehaviourT<CooldownKey, CooldownOffer> {
public:
protected:
    const char* StoredTime() const override { return "GetKey"; }
    const char* RewardName() const override { return "Key"; }
    bool ForKeys() const override { return true; }
};
