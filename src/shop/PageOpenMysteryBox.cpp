/*
 * Opens mystery boxes one at a time and pays out what they hold. CallStart lays out a closed box,
 * TapScene opens it and schedules CreateItemBonus, which draws a kind, grants it through
 * GrantReward and lowers the box count. Two flags steer the taps: allowTap blocks them while a box
 * is opening, and openDone tells the next tap to go on instead of opening.
 */
#include "shop/PageOpenMysteryBox.h"

#include <algorithm>
#include <string>

#include "core/Modules.h"
#include "localization/AllLanguages.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Random.h"
#include "platform/engine/World.h"
#include "platform/input/Input.h"
#include "shop/Catalogue.h"
#include "shop/ItemBonusInformation.h"
#include "shop/ShopSupport.h"

namespace {

// These times run from the tap. With the default timeCreateItem of 0.5 the box is gone before the
// reward appears, and taps return after it.
constexpr float kBoxGoneSeconds = 0.4f;
constexpr float kTapAgainSeconds = 1.0f;
constexpr float kBurstSeconds = 0.8f;

void Trigger(engine::GameObject* go, std::string_view trigger, bool resetFirst = false) {
    if (engine::Animator* animator = go ? go->GetComponent<engine::Animator>() : nullptr) {
        if (resetFirst) animator->ResetTrigger(trigger);
        animator->SetTrigger(trigger);
    }
}

engine::GameObject* Copy(const engine::Ref<engine::GameObject>& original, engine::GameObject* parent) {
    const engine::GameObject* t = original.get();
    return t ? engine::Instantiate(*t, parent) : nullptr;
}

}  // namespace

// Adds up the chances until the sum passes the draw. If the first two were 50 and 30, a draw of 50
// would fail 50 < 50, pass 50 < 80 and give kind 1. A draw beyond the total falls to the last
// kind.
int PageOpenMysteryBox::KindOfDraw(int r) {
    int bound = 0;
    for (std::size_t kind = 0; kind < catalogue::boxRewards.size(); ++kind) {
        bound += catalogue::boxRewards[kind].chance;
        if (r < bound) return int(kind);
    }
    return int(catalogue::boxRewards.size()) - 1;
}

int PageOpenMysteryBox::GrantReward(int kind, int amount) {
    amount = std::max(amount, 0);
    switch (kind) {
        case 0:
            // Coins come to at least 100 and then to the nearest hundred: 40 gives 100 and 260
            // gives 300.
            if (amount <= 99) amount = 100;
            amount = engine::RoundToInt(double(amount) / 100.0) * 100;
            Modules::totalCoin += amount;
            Modules::SaveCoin();
            return amount;
        case 1:
            Modules::totalKey += amount;
            Modules::SaveKey();
            return amount;
        default:
            break;
    }
    int* stock = nullptr;
    int cap = 0;
    void (*save)() = nullptr;
    if (kind == 2) {
        stock = &Modules::totalSkis, cap = Modules::maxHoverboard, save = &Modules::SaveSkis;
    } else if (kind == 3) {
        stock = &Modules::totalHeadStart, cap = Modules::maxHeadstart, save = &Modules::SaveHeadStart;
    } else {
        stock = &Modules::totalScoreBooster, cap = Modules::maxScorebooster,
        save = &Modules::SaveScoreBooster;
    }
    // With 8 in stock, a cap of 10 and an amount of 5, the stock becomes 10 and 2 is returned. A
    // stock already above its cap, say 12, is kept rather than cut down, and 0 is returned.
    const int before = *stock;
    *stock = std::max(before, std::min(before + amount, cap));
    save();
    return *stock - before;
}

void PageOpenMysteryBox::CallStart() {
    openDone = false;
    allowTap = true;
    // Drops calls still pending from an earlier opening; a late CreateItemBonus would grant a
    // reward without a tap.
    CancelInvoke();
    ui::SetText(textKey, std::to_string(Modules::totalKey));
    ui::SetText(textCoin, std::to_string(Modules::totalCoin));
    ui::SetText(textBox, std::to_string(Modules::totalMysteryBox));

    // The glow first, so it lies behind the box.
    engine::GameObject* stage = containBox.get();
    engine::Destroy(effectAuraUse.get());
    effectAuraUse = Copy(effectAura, stage);
    engine::Destroy(mysteryBoxUse.get());
    mysteryBoxUse = Copy(mysteryBox, stage);
    engine::Destroy(itemBonus.get());
    itemBonus = nullptr;

    if (ui::Label* title = textTitleItem.get()) title->gameObject().SetActive(false);
    if (ui::Label* note = textNoteItem.get()) note->gameObject().SetActive(false);
    shop::SetLanguageText(textStatus, AllLanguages::otherTapOpen);
}

void PageOpenMysteryBox::TapScene() {
    if (!allowTap) return;
    if (!openDone) {
        // AllowClickTap lifts this block without looking at openDone, so timeCreateItem must stay
        // below kTapAgainSeconds, or a tap could open the same box twice.
        allowTap = false;
        Modules::PlayAudioClipFree(Modules::audioOpenBox, false);
        Trigger(mysteryBoxUse.get(), "TriOpen");
        engine::Destroy(mysteryBoxUse.get(), kBoxGoneSeconds);
        if (engine::GameObject* burst = Copy(effectExplosion, containBox.get()))
            engine::Destroy(burst, kBurstSeconds);
        Invoke("CreateItemBonus", timeCreateItem);
        Invoke("AllowClickTap", kTapAgainSeconds);
        return;
    }
    shop::PlayButtonSound();
    // CreateItemBonus has already taken off the opened box, so 1 here means another is waiting.
    if (Modules::totalMysteryBox >= 1) {
        CallStart();
        return;
    }
    engine::Destroy(effectAuraUse.get());
    engine::Destroy(itemBonus.get());
    if (Modules::nextPageOpenBox == "ShowAchievement")
        shop::OpenPage(Modules::containOpenBox, Modules::containAchievement);
    else if (Modules::nextPageOpenBox == "ShopItems")
        shop::OpenPage(Modules::containOpenBox, Modules::containShopItem);
    engine::SetShown(Modules::containOpenBox, false);
}

void PageOpenMysteryBox::CreateItemBonus() {
    Trigger(effectAuraUse.get(), "TriOpen", true);

    // The kind indexes both listItemBonus and the catalogue's rewards, so the two must keep the
    // same order.
    const int kind = KindOfDraw(engine::Random::Range(0, 100));
    const engine::GameObject* reward =
        std::size_t(kind) < listItemBonus.size() ? listItemBonus[std::size_t(kind)].get() : nullptr;
    const ItemBonusInformation* info = reward ? reward->GetComponent<ItemBonusInformation>() : nullptr;
    engine::Destroy(itemBonus.get());
    itemBonus = nullptr;
    if (reward) {
        engine::GameObject* made = engine::Instantiate(*reward, containItemBonus.get());
        made->transform().SetLocalPosition({0, 0, 0});
        made->transform().SetLocalEulerAngles({0, 0, 0});
        itemBonus = made;
    }
    Trigger(containItemBonus.get(), "TriOpen");

    // The template's own card comes first; the catalogue row stands in when the template or its
    // card is absent.
    const engine::Vec2 range = info ? info->valueItem : catalogue::boxRewards[std::size_t(kind)].valueItem;
    const int indexInfo = info ? info->indexInfo : catalogue::boxRewards[std::size_t(kind)].indexInfo;
    const int drawn = engine::RoundToInt(engine::Random::Range(range.x, range.y));
    // The label says what reached the player: a stock already at its cap shows what it took.
    const int granted = GrantReward(kind, drawn);
    if (kind == 0) ui::SetText(textCoin, std::to_string(Modules::totalCoin));
    if (kind == 1) ui::SetText(textKey, std::to_string(Modules::totalKey));

    const int lang = Modules::indexLanguage;
    if (ui::Label* title = textTitleItem.get()) {
        title->gameObject().SetActive(true);
        shop::SetLanguageFont(title);
        // Stock items read like "3x" before the name, while coins and keys show the bare number.
        title->text = std::to_string(granted) + (kind >= 2 ? "x" : "") + " " +
                      AllLanguages::otherNameItemBonus[indexInfo][lang];
    }
    if (ui::Label* note = textNoteItem.get()) {
        note->gameObject().SetActive(true);
        shop::SetLanguageFont(note, true);
        note->text = AllLanguages::otherInfoItemBonus[indexInfo][lang];
    }
    Modules::totalMysteryBox = std::max(Modules::totalMysteryBox - 1, 0);
    ui::SetText(textBox, std::to_string(Modules::totalMysteryBox));
    shop::SetLanguageText(textStatus, AllLanguages::otherTapContinue);
    // Set last, once the reward is granted and shown, so the next tap moves on.
    openDone = true;
}

// The back key counts as a tap and obeys the same flags, so it opens a closed box rather than
// leaving the page.
void PageOpenMysteryBox::Update() {
    if (input::Input::BackKeyDown()) TapScene();
}
