/*
 * Runs the page where characters and boards are looked at, bought and chosen. CallStart copies the
 * codes in use into the codes looked at and opens the character panel. Showing a panel empties its
 * list for FixedUpdate to refill one entry a step, while the large preview and its card load at
 * once. A press on an entry changes the code looked at and reloads the preview; the coin button
 * passes that code to BuyOrChoose. Both panels share one preview object, heroChooseShow, which
 * Update swings about the angles last given to SetPreviewAngles.
 */
#include "shop/PageConstructHero.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "core/Modules.h"
#include "hero/HeroController.h"
#include "hero/SkisController.h"
#include "localization/AllLanguages.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "shop/Catalogue.h"
#include "shop/ChangeImageClick.h"
#include "shop/RotateZModels.h"
#include "shop/ShopSupport.h"

namespace {

constexpr float kMessageSeconds = 1.0f;

bool Owns(const std::vector<std::string>& list, const std::string& code) {
    return std::find(list.begin(), list.end(), code) != list.end();
}

// Gives null for a position past the end, a template that is gone, or one without the component,
// so callers test one pointer for all three cases.
const HeroController* HeroCard(std::size_t i) {
    const auto& list = Modules::listHeroUse;
    const engine::GameObject* t = i < list.size() ? list[i].get() : nullptr;
    return t ? t->GetComponent<HeroController>() : nullptr;
}

const SkisController* SkisCard(std::size_t i) {
    const auto& list = Modules::listSkisUse;
    const engine::GameObject* t = i < list.size() ? list[i].get() : nullptr;
    return t ? t->GetComponent<SkisController>() : nullptr;
}

// The first position of the code in the list, or -1.
template <class Card>
int IndexOf(const Card* (*card)(std::size_t), std::size_t count, const std::string& code) {
    for (std::size_t i = 0; i < count; ++i) {
        const Card* c = card(i);
        // A template without a card is passed over but still counted, so the result is a position
        // in the whole list, and a found position has both a template and a card.
        if (!c) continue;
        // The two card types name their code field differently; if constexpr drops the branch that
        // would not compile for the other type.
        if constexpr (std::is_same_v<Card, HeroController>) {
            if (c->idHero == code) return int(i);
        } else {
            if (c->idSkis == code) return int(i);
        }
    }
    return -1;
}

void ShowBadge(const engine::Ref<ui::Image>& image, const ui::SpritePtr& badge) {
    if (ui::Image* i = image.get()) {
        i->sprite = badge;
        i->color = badge ? engine::Color::White() : engine::Color{1, 1, 1, 0};
    }
}

// A whole price is written without a fraction.
std::string PriceText(float cost) {
    // BuyOrChoose rounds the same cost with the same call, so the price shown is the price taken:
    // a cost of 2499.6 shows and charges 2500.
    return std::to_string(engine::RoundToInt(cost));
}

// The authored value at `i`, or the last one when the list is shorter than the catalogue.
float ScrollAt(const std::vector<float>& values, int i) {
    // Has to come before the clamp, whose upper bound would be -1 for an empty list.
    if (values.empty()) return 0;
    // With 4 values, position 2 reads the third, and position 6 is held to 3, the last.
    return values[std::size_t(std::clamp(i, 0, int(values.size()) - 1))];
}

void ScrollTo(const engine::Ref<engine::GameObject>& content, float x) {
    engine::GameObject* go = content.get();
    if (ui::RectTransform* rect = go ? ui::GetRect(*go) : nullptr)
        rect->SetAnchoredPosition({x, rect->anchoredPosition().y});
}

// The entry's name under its badge, from the catalogue.
void NameEntry(engine::GameObject& entry, const std::string& code, bool hero) {
    const auto& list = hero ? std::span<const catalogue::CastItem>(catalogue::heroes)
                            : std::span<const catalogue::CastItem>(catalogue::boards);
    // The label is looked up under the entry's first child, so the template must keep its badge
    // first; otherwise the entry is left unnamed.
    engine::GameObject* badge =
        entry.transform().children().empty() ? nullptr : entry.transform().children()[0];
    engine::GameObject* nameObject = badge ? badge->FindChild("Name") : nullptr;
    ui::Label* label = nameObject ? nameObject->GetComponent<ui::Label>() : nullptr;
    if (!label) return;
    // Cleared first, so a code missing from the catalogue shows no name rather than the template's
    // own text.
    label->text.clear();
    for (const catalogue::CastItem& item : list)
        if (item.code == code) label->text = std::string(item.name);
}

// A copied entry's button calls its own ChangeImageClick with the page operation's name.
void BindEntry(engine::GameObject& entry, ChangeImageClick* click, const char* nameFunction) {
    // The lambda asks the Ref again on each press and does nothing when it gives null.
    // nameFunction is kept as a bare pointer, so callers must pass text that outlives the button,
    // as the string literals here do.
    if (ui::Button* button = entry.GetComponent<ui::Button>())
        button->onClick = [ref = engine::Ref<ChangeImageClick>(click), nameFunction] {
            if (ChangeImageClick* c = ref.get()) c->ButtonClick(nameFunction);
        };
}

}  // namespace

void PageConstructHero::CallStart() {
    ChangeAllLanguage();
    if (ui::Label* l = textValueHero.get()) colorOriginButBuyHero = l->color;
    if (ui::Label* l = textValueSkis.get()) colorOriginButBuySkis = l->color;
    ui::SetText(textKey, std::to_string(Modules::totalKey));
    ui::SetText(textCoin, std::to_string(Modules::totalCoin));
    // A visit starts from what is in use and drops what was merely looked at before. The codes
    // must be set before ButtonBuyHeroClick, which loads the preview from codeHeroChoose.
    codeHeroChoose = Modules::codeHeroUse;
    codeSkisChoose = Modules::codeSkisUse;
    shop::CountUp(textHighScore, Modules::totalScore);
    ButtonBuyHeroClick(false);
}

// Coming back to this panel remakes the preview from the character's template, which undoes the
// board, pose and position that LoadSkisChoose gave it.
void PageConstructHero::ButtonBuyHeroClick(bool playAudio) {
    if (playAudio) shop::PlayButtonSound();
    engine::SetShown(panelBuyHero, true);
    engine::SetShown(panelBuySkis, false);
    LoadListHero();
    LoadHeroChoose();
}

// The character's preview is carried over here rather than remade, so a character looked at but
// not bought can be seen on a board.
void PageConstructHero::ButtonBuySkisClick(bool playAudio) {
    if (playAudio) shop::PlayButtonSound();
    engine::SetShown(panelBuyHero, false);
    engine::SetShown(panelBuySkis, true);
    LoadListSkis();
    LoadSkisChoose();
}

// Empties the list and raises the flag; the building is left to FixedUpdate. Called again during a
// build, it drops the entries made so far and starts over from position 0.
void PageConstructHero::LoadListHero() {
    if (engine::GameObject* content = contentHero.get())
        // Destroy takes a child out of the list at once: walk a copy.
        for (engine::GameObject* child : std::vector<engine::GameObject*>(content->transform().children()))
            engine::Destroy(child);
    mesLoadListHero = true;
    runLoadListHero = 0;
}

void PageConstructHero::LoadListSkis() {
    if (engine::GameObject* content = contentSkis.get())
        // Destroy takes a child out of the list at once: walk a copy.
        for (engine::GameObject* child : std::vector<engine::GameObject*>(content->transform().children()))
            engine::Destroy(child);
    mesLoadListSkis = true;
    runLoadListSkis = 0;
}

// With 3 templates the steps build positions 0, 1 and 2, and the third step also lowers the flag
// and scrolls. An empty list ends in its first step with nothing built. The two lists have
// separate flags and counters, so a build goes on even after the player switches panels.
void PageConstructHero::FixedUpdate() {
    if (mesLoadListHero) {
        if (runLoadListHero < int(Modules::listHeroUse.size())) BuildHeroEntry(runLoadListHero);
        if (++runLoadListHero >= int(Modules::listHeroUse.size())) {
            mesLoadListHero = false;
            // Waits for the last entry, because BuildHeroEntry sets indexChooseHero on the way.
            ScrollTo(contentHero, ScrollAt(valueScrollHero, indexChooseHero));
        }
    }
    if (mesLoadListSkis) {
        if (runLoadListSkis < int(Modules::listSkisUse.size())) BuildSkisEntry(runLoadListSkis);
        if (++runLoadListSkis >= int(Modules::listSkisUse.size())) {
            mesLoadListSkis = false;
            ScrollTo(contentSkis, ScrollAt(valueScrollSkis, indexChooseSkis));
        }
    }
}

// Copies the interface template and puts a small copy of the character's model inside it. A
// position lacking a template or card is skipped here but still counted by FixedUpdate, so
// positions keep matching listHeroUse.
void PageConstructHero::BuildHeroEntry(int i) {
    const engine::GameObject* model = Modules::listHeroUse[std::size_t(i)].get();
    const HeroController* card = HeroCard(std::size_t(i));
    const engine::GameObject* entryTemplate = itemTempHero.get();
    if (!model || !card || !entryTemplate) return;
    engine::GameObject* entry = engine::Instantiate(*entryTemplate, contentHero.get());
    entry->name = "ItemHero" + card->idHero;
    ChangeImageClick* click = entry->GetComponent<ChangeImageClick>();
    // ResetButtonList later compares this code to tell the entries apart.
    if (click) click->codeObject = card->idHero;
    BindEntry(*entry, click, "ButtonHeroClick");
    NameEntry(*entry, card->idHero, true);

    engine::GameObject* thumb = engine::Instantiate(*model, pointShowThumHero, engine::Quat::Identity());
    thumb->transform().SetLocalScale(scaleShowThumHero);
    thumb->transform().SetLocalEulerAngles({0, 180, 0});
    if (HeroController* shown = thumb->GetComponent<HeroController>()) {
        shown->SetupShowMenu(2);
        shown->CallAniMenu(shown->aniIdleMenu, 1.0f, true);
    }
    if (!entry->transform().children().empty())
        if (ui::Image* badge = entry->transform().children()[0]->GetComponent<ui::Image>()) {
            badge->sprite = card->iconSale;
            badge->color = card->iconSale ? engine::Color::White() : engine::Color{1, 1, 1, 0};
        }
    // The page's camera draws only the large preview: a thumbnail inside an interface entry
    // has no place in its view.
    Modules::SetLayer(thumb, "Trel-Night", true);
    thumb->SetParent(entry, false);
    // codeHeroChoose is read when the entry is built, so a press made while the list is still
    // filling is respected by the entries that follow. If no entry matches, indexChooseHero keeps
    // its earlier value.
    if (click) {
        if (card->idHero == codeHeroChoose) {
            click->OpenImageFront();
            indexChooseHero = i;
        } else {
            click->CloseImageFront();
        }
    }
}

void PageConstructHero::BuildSkisEntry(int i) {
    const engine::GameObject* model = Modules::listSkisUse[std::size_t(i)].get();
    const SkisController* card = SkisCard(std::size_t(i));
    const engine::GameObject* entryTemplate = itemTempSkis.get();
    if (!model || !card || !entryTemplate) return;
    engine::GameObject* entry = engine::Instantiate(*entryTemplate, contentSkis.get());
    entry->name = "ItemSkis" + card->idSkis;
    ChangeImageClick* click = entry->GetComponent<ChangeImageClick>();
    if (click) click->codeObject = card->idSkis;
    BindEntry(*entry, click, "ButtonSkisClick");
    NameEntry(*entry, card->idSkis, false);

    engine::GameObject* thumb = engine::Instantiate(*model, pointShowThumSkis, engine::Quat::Identity());
    thumb->transform().SetLocalScale(scaleShowThumSkis);
    thumb->transform().SetLocalEulerAngles({50, -215, -10});
    // originAngle is copied from the transform, so the angles must be set before this line.
    thumb->AddComponent<RotateZModels>()->originAngle = thumb->transform().localEulerAngles();
    if (!entry->transform().children().empty())
        if (ui::Image* badge = entry->transform().children()[0]->GetComponent<ui::Image>()) {
            badge->sprite = card->iconSale;
            badge->color = card->iconSale ? engine::Color::White() : engine::Color{1, 1, 1, 0};
        }
    // The page's camera draws only the large preview: a thumbnail inside an interface entry
    // has no place in its view.
    Modules::SetLayer(thumb, "Trel-Night", true);
    thumb->SetParent(entry, false);
    if (click) {
        if (card->idSkis == codeSkisChoose) {
            click->OpenImageFront();
            indexChooseSkis = i;
        } else {
            click->CloseImageFront();
        }
    }
}

// Remakes the large preview and fills in the card for codeHeroChoose. A code with no template
// leaves no preview, and the card stays as it was.
void PageConstructHero::LoadHeroChoose() {
    engine::Destroy(heroChooseShow.get());
    // LoadSkisChoose tests for this null to learn that there is no character to put on the board.
    heroChooseShow = nullptr;
    const int i = IndexOf<HeroController>(&HeroCard, Modules::listHeroUse.size(), codeHeroChoose);
    if (i < 0) return;
    // IndexOf gives only positions whose template and card exist, so neither is tested again.
    const engine::GameObject* model = Modules::listHeroUse[std::size_t(i)].get();
    const HeroController* card = HeroCard(std::size_t(i));
    engine::GameObject* preview = engine::Instantiate(*model, pointShowHero, engine::Quat::Identity());
    Modules::SetLayer(preview, "Trel-Hero", true);
    preview->SetParent(Modules::containHeroConstruct.get(), true);
    preview->transform().SetLocalScale(scaleShowHero);
    // Stored before SetPreviewAngles, which turns the object through this reference.
    heroChooseShow = preview;
    SetPreviewAngles({0, 180, 0});
    if (HeroController* shown = preview->GetComponent<HeroController>()) {
        shown->SetupShowMenu(2);
        shown->CallAniMenu(shown->aniIdleMenu, 1.0f, true);
    }
    ShowBadge(iconHeroSale, card->iconSale);
    // noteHero picks the row and the language the column; neither is checked here, so both must
    // lie inside the table.
    ui::SetText(textNoteHero, AllLanguages::heroInfoHero[card->noteHero][Modules::indexLanguage]);
    // In use wins over owned, and owned over the price: a character costing 5000 shows "5000"
    // until it is bought.
    std::string value = PriceText(card->costHero);
    if (Modules::codeHeroUse == codeHeroChoose)
        value = AllLanguages::heroSelected[Modules::indexLanguage];
    else if (Owns(Modules::listHeroUnlock, codeHeroChoose))
        value = AllLanguages::heroUnlocked[Modules::indexLanguage];
    ui::SetText(textValueHero, value);
    // If the player moves to another character while an error message is up, the delayed reset
    // then writes the new character's text, not the one the message replaced.
    valueOriginButBuyHero = value;
    // audioHero runs parallel to listHeroUse; a character past its end plays nothing.
    if (std::size_t(i) < audioHero.size()) PlayAudioHero(audioHero[std::size_t(i)]);
}

void PageConstructHero::LoadSkisChoose() {
    const int j = IndexOf<SkisController>(&SkisCard, Modules::listSkisUse.size(), codeSkisChoose);
    // Tested first, so a board code with no template leaves both the preview and the card
    // untouched.
    if (j < 0) return;
    const SkisController* card = SkisCard(std::size_t(j));
    // The board stands under the character last looked at; with none (its code has no
    // template) the preview is made again from the character in use.
    if (!heroChooseShow) {
        // LoadHeroChoose reads codeHeroChoose, so the code in use is lent to it for the call and
        // the player's own value is put back afterwards.
        const std::string looked = codeHeroChoose;
        codeHeroChoose = Modules::codeHeroUse;
        LoadHeroChoose();
        codeHeroChoose = looked;
    }
    if (engine::GameObject* preview = heroChooseShow.get()) {
        preview->SetParent(Modules::containHeroConstruct.get(), true);
        preview->transform().SetPosition(pointShowSkis);
        preview->transform().SetLocalScale(scaleShowSkis);
        SetPreviewAngles({20, 180, 0});
        if (HeroController* shown = preview->GetComponent<HeroController>()) {
            shown->mySkis = Modules::listSkisUse[std::size_t(j)];
            shown->SetupShowMenu(2);
            shown->CallAniMenu(shown->aniRunSkis, 1.0f, true);
            // The preview is kept from one board to the next, so the earlier board is taken off
            // before the new one is put on. The layer is then set again to take in the board just
            // added.
            Modules::RemoveModelUseItem(heroChooseShow, "Skis");
            Modules::SetModelUseItem(heroChooseShow, shown->codeBody, shown->mySkis, "Skis", true);
            Modules::SetLayer(heroChooseShow, "Trel-Hero", true);
            for (const engine::Ref<engine::GameObject>& hidden : shown->listObjectHide)
                engine::SetShown(hidden, false);
        }
    }
    ShowBadge(iconSkisSale, card->iconSale);
    ui::SetText(textNoteSkis, AllLanguages::heroInfoHoverboard[card->noteSkis][Modules::indexLanguage]);
    std::string value = PriceText(card->costSkis);
    if (Modules::codeSkisUse == codeSkisChoose)
        value = AllLanguages::heroSelected[Modules::indexLanguage];
    else if (Owns(Modules::listSkisUnlock, codeSkisChoose))
        value = AllLanguages::heroUnlocked[Modules::indexLanguage];
    ui::SetText(textValueSkis, value);
    valueOriginButBuySkis = value;
}

void PageConstructHero::ButtonHeroClick(const std::string& codeHero) {
    shop::PlayButtonSound();
    codeHeroChoose = codeHero;
    LoadHeroChoose();
    ResetButtonList(contentHero, codeHero);
}

void PageConstructHero::ButtonSkisClick(const std::string& codeSkis) {
    shop::PlayButtonSound();
    codeSkisChoose = codeSkis;
    LoadSkisChoose();
    ResetButtonList(contentSkis, codeSkis);
}

void PageConstructHero::ResetButtonList(const engine::Ref<engine::GameObject>& content,
                                        const std::string& codeActive) {
    engine::GameObject* go = content.get();
    if (!go) return;
    // Closes the front image of the other entries; the active one is left as it is, not opened
    // here.
    for (engine::GameObject* child : go->transform().children())
        if (ChangeImageClick* click = child->GetComponent<ChangeImageClick>())
            if (click->codeObject != codeActive) click->CloseImageFront();
}

void PageConstructHero::ButtonCoinHeroClick() {
    BuyOrChoose(true);
}

void PageConstructHero::ButtonCoinSkisClick() {
    BuyOrChoose(false);
}

// One press either buys and chooses together, or chooses what is already owned. While an error
// message is up the press is dropped, so a second reset is not queued behind the first.
void PageConstructHero::BuyOrChoose(bool hero) {
    if (hero ? showErrorHero : showErrorSkis) return;
    shop::PlayButtonSound();
    std::vector<std::string>& owned = hero ? Modules::listHeroUnlock : Modules::listSkisUnlock;
    const std::string code = hero ? codeHeroChoose : codeSkisChoose;
    engine::Ref<ui::Label>& button = hero ? textValueHero : textValueSkis;

    if (!Owns(owned, code)) {
        // The price is the catalogue's, never the button's text.
        int price = -1;
        // The price stays -1 for a code with no template, which keeps it apart from a real price
        // of 0.
        if (hero) {
            const int i = IndexOf<HeroController>(&HeroCard, Modules::listHeroUse.size(), code);
            if (i >= 0) price = engine::RoundToInt(HeroCard(std::size_t(i))->costHero);
        } else {
            const int j = IndexOf<SkisController>(&SkisCard, Modules::listSkisUse.size(), code);
            if (j >= 0) price = engine::RoundToInt(SkisCard(std::size_t(j))->costSkis);
        }
        if (price < 0) return;  // nothing in the catalogue to buy
        // Exactly enough is accepted: 500 coins meet a price of 500 and leave 0, while 499 bring
        // the message and change nothing.
        if (Modules::totalCoin < price) {
            ShowMessageError(hero, AllLanguages::heroNotEnough[Modules::indexLanguage]);
            return;
        }
        Modules::totalCoin -= price;
        owned.push_back(code);
        if (hero)
            Modules::SaveListHeroUnlock();
        else
            Modules::SaveListSkisUnlock();
        Modules::SaveCoin();
        shop::CountUp(textCoin, float(Modules::totalCoin));
    }
    // Reached after a purchase and for an entry already owned. The stored text changes along with
    // the label, so a later reset cannot bring the old price back.
    ui::SetText(button, AllLanguages::heroSelected[Modules::indexLanguage]);
    if (hero) {
        Modules::codeHeroUse = code;
        Modules::SaveBodyHero();
        valueOriginButBuyHero = AllLanguages::heroSelected[Modules::indexLanguage];
    } else {
        Modules::codeSkisUse = code;
        Modules::SaveSkisHero();
        valueOriginButBuySkis = AllLanguages::heroSelected[Modules::indexLanguage];
    }
    // The way out rebuilds the menu with the new choice.
    Modules::statusGame = StatusGame::over;
}

// Characters and boards have separate flags, so a message on one button does not block the other.
void PageConstructHero::ShowMessageError(bool hero, const std::string& textError) {
    (hero ? showErrorHero : showErrorSkis) = true;
    if (ui::Label* l = (hero ? textValueHero : textValueSkis).get()) {
        l->text = textError;
        l->color = colorError;
    }
    // Invoke takes the method by name, so these strings must match the KD_BIND lines in the
    // header.
    Invoke(hero ? "ResetValueOriginHero" : "ResetValueOriginSkis", kMessageSeconds);
}

void PageConstructHero::ResetValueOriginHero() {
    showErrorHero = false;
    if (ui::Label* l = textValueHero.get()) {
        l->text = valueOriginButBuyHero;
        l->color = colorOriginButBuyHero;
    }
}

void PageConstructHero::ResetValueOriginSkis() {
    showErrorSkis = false;
    if (ui::Label* l = textValueSkis.get()) {
        l->text = valueOriginButBuySkis;
        l->color = colorOriginButBuySkis;
    }
}

// Stays silent when there is no clip or the action volume is 0.
void PageConstructHero::PlayAudioHero(const audio::ClipPtr& clip) {
    if (!clip || Modules::volumeAction == 0) return;
    if (audio::AudioSource* source = gameObject().GetComponent<audio::AudioSource>()) {
        source->SetClip(clip);
        source->Play();
    }
}

void PageConstructHero::ButtonPlayClick() {
    shop::PlayButtonSound();
    shop::ReturnToMainPage(Modules::containHeroConstruct, true);
}

void PageConstructHero::ButtonGoHomeClick() {
    shop::PlayButtonSound();
    shop::ReturnToMainPage(Modules::containHeroConstruct, false);
}

void PageConstructHero::ButtonRankClick() {
    shop::PlayButtonSound();
    shop::OpenPage(Modules::containHeroConstruct, Modules::containAchievement);
}

void PageConstructHero::ChangeAllLanguage() {
    shop::SetLanguageText(textPlay, AllLanguages::menuPlay);
    shop::SetLanguageText(textCharactersA, AllLanguages::heroCharacters);
    shop::SetLanguageText(textCharactersB, AllLanguages::heroCharacters);
    shop::SetLanguageText(textHoverboardA, AllLanguages::heroHoverboard);
    shop::SetLanguageText(textHoverboardB, AllLanguages::heroHoverboard);
    // These four get a font but no text, because LoadHeroChoose and LoadSkisChoose write their
    // words from the current entry.
    shop::SetLanguageFont(textValueHero.get());
    shop::SetLanguageFont(textValueSkis.get());
    shop::SetLanguageFont(textNoteHero.get(), true);
    shop::SetLanguageFont(textNoteSkis.get(), true);
}

// Setting the time to 0 makes the sine 0, so the swing starts from exactly these angles.
void PageConstructHero::SetPreviewAngles(engine::Vec3 angles) {
    previewAngles_ = angles;
    turnTime_ = 0;
    if (engine::GameObject* preview = heroChooseShow.get()) preview->transform().SetEulerAngles(angles);
}

void PageConstructHero::Update() {
    // turnSeconds is a divisor below, so a value of 0 or less turns the swing off.
    if (engine::GameObject* preview = heroChooseShow.get(); preview && turnSeconds > 0) {
        turnTime_ += engine::Time::deltaTime;
        // With 30 degrees and 4 seconds the yaw is 30 after 1 s, 0 after 2 s, -30 after 3 s and 0
        // again at 4 s. It is added to the fixed start angles, not the current ones, so nothing
        // builds up from frame to frame.
        const float yaw = turnDegrees * std::sin(turnTime_ * 2 * engine::kPi / turnSeconds);
        preview->transform().SetEulerAngles(previewAngles_ + engine::Vec3{0, yaw, 0});
    }
    if (input::Input::BackKeyDown()) ButtonGoHomeClick();
}
