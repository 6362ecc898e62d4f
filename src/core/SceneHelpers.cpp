// The scene helpers of Modules that many features share: putting power-up and hoverboard models
// on the hero's bones, finding descendants by name, moving a subtree to a layer, the music
// channel, the floating "+N" notice and the two full-screen messages
// (the end of the bonus road and the result of a two-player race). The short sounds are in
// Modules.cpp; the power-up timer bars open with their own behaviour (shop/PanelShowUseItem.cpp).
//
// Every object these reach may be missing from the scene (a template not authored yet, a panel
// without its labels): a missing piece is skipped, never dereferenced.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/ItemAddHero.h"
#include "core/Modules.h"
#include "localization/AllLanguages.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Animator.h"
#include "platform/engine/RefHelpers.h"
#include "platform/engine/World.h"
#include "platform/ui/Graphic.h"

using engine::ComponentOf;
using engine::GameObject;
using engine::Ref;

namespace {

void SetLayerRecursive(GameObject& object, int layer) {
    object.layer = layer;
    for (GameObject* child : object.transform().children())
        SetLayerRecursive(*child, layer);
}

// A copy of `original` under `parent` at `localPosition`, upright in the world.
GameObject* InstantiateUnder(const GameObject& original, GameObject* parent, engine::Vec3 localPosition) {
    GameObject* copy = engine::Instantiate(original, parent);
    copy->transform().SetLocalPosition(localPosition);
    copy->transform().SetRotation(engine::Quat::Identity());
    return copy;
}

// Plays an authored state; a panel whose animator lacks it simply does not animate.
void PlayState(GameObject* panel, std::string_view state) {
    engine::Animator* animator = ComponentOf<engine::Animator>(panel);
    if (animator && animator->controller && animator->controller->Find(state)) animator->Play(state);
}

// The font of the labels in the current language, or null while the fonts are not bound.
const text::Font* CurrentFont() {
    const auto& fonts = AllLanguages::listFontLangA;
    const int lang = Modules::indexLanguage;
    return lang >= 0 && lang < int(fonts.size()) ? fonts[std::size_t(lang)] : nullptr;
}

// A message label: its text in the current font and, when it has one, its gradient's end colour.
void SetMessageLabel(GameObject* object, const std::string& text, const engine::Color* endColor) {
    ui::Label* label = ComponentOf<ui::Label>(object);
    if (!label) return;
    label->text = text;
    if (const text::Font* font = CurrentFont()) label->font = font;
    if (endColor)
        if (ui::Gradient* gradient = object->GetComponent<ui::Gradient>()) gradient->colorBottom = *endColor;
}

// "+N" (snprintf: GCC 12 warns falsely on "+" + std::to_string under -O2).
// "+3" for a gain, "-1" for a loss (never "+-1").
std::string PlusText(int value) {
    char text[16];
    std::snprintf(text, sizeof text, value < 0 ? "%d" : "+%d", value);
    return text;
}

// The labels of a message panel sit under its second child.
GameObject* GrandChild(GameObject* panel, int index) {
    GameObject* holder = panel ? panel->transform().GetChild(1) : nullptr;
    return holder ? holder->transform().GetChild(index) : nullptr;
}

}  // namespace

GameObject* Modules::GetChildGameObject(const Ref<GameObject>& obj, std::string_view name) {
    const GameObject* root = obj.get();
    return root ? root->FindDescendant(name) : nullptr;
}

GameObject* Modules::SetModelUseItem(const Ref<GameObject>& tran, std::string_view codeBody,
                                     const Ref<GameObject>& itemAdd, std::string_view nameItem,
                                     bool autoScale) {
    const GameObject* model = itemAdd.get();
    if (!model) return nullptr;
    const ItemAddHero* item = model->GetComponent<ItemAddHero>();
    const SetupItemBody* found = item ? item->FindSetup(codeBody) : nullptr;
    if (!found) return nullptr;
    const SetupItemBody setup = *found;  // the copy's Awake may touch the template
    GameObject* bone = GetChildGameObject(tran, setup.nameBoneAdd);
    if (!bone) return nullptr;

    GameObject* copy = engine::Instantiate(*model, bone->transform().position(), engine::Quat::Identity());
    copy->name = std::string(nameItem);
    copy->SetParent(bone, true);
    engine::Transform& placed = copy->transform();
    placed.SetLocalPosition(setup.localPoint);
    placed.SetLocalEulerAngles(setup.localAngle);
    if (autoScale) placed.SetLocalScale(engine::Scale(placed.localScale(), setup.localScale));
    return copy;
}

void Modules::RemoveModelUseItem(const Ref<GameObject>& tran, std::string_view nameItem) {
    engine::Destroy(GetChildGameObject(tran, nameItem));
}

GameObject* Modules::HideModelUseItem(const Ref<GameObject>& tran, std::string_view nameItem) {
    GameObject* found = GetChildGameObject(tran, nameItem);
    if (found) found->SetActive(false);
    return found;
}

void Modules::SetLayer(const Ref<GameObject>& parent, std::string_view layerName, bool includeChildren) {
    GameObject* root = parent.get();
    const int layer = engine::Layers::NameToLayer(layerName);
    // A name the scene never defined would put the models on no layer at all, out of every
    // camera's sight; keep the layers they have.
    if (!root || layer < 0) return;
    if (includeChildren)
        SetLayerRecursive(*root, layer);
    else
        root->layer = layer;
}

void Modules::PlayAudioClipLoop(const audio::ClipPtr& audio, const Ref<GameObject>& tran) {
    GameObject* holder = tran.get();
    if (!holder) return;
    audio::AudioSource* music = holder->GetComponent<audio::AudioSource>();
    if (!music) music = holder->AddComponent<audio::AudioSource>();
    music->SetClip(audio);
    music->SetVolume(static_cast<float>(volumeBackground));
    music->SetLoop(true);
    music->Play();
}

void Modules::ShowPanelEffectAddPoint(int pointAdd, engine::Vec3 location, const Ref<GameObject>& parent,
                                      float timeDestroy, const ui::SpritePtr& icon) {
    const GameObject* notice = panelEffectAddPoint.get();
    if (!notice) return;
    GameObject* copy = InstantiateUnder(*notice, parent.get(), location);
    if (ui::Label* label = ComponentOf<ui::Label>(copy->FindChild("TextXPoint")))
        label->text = PlusText(pointAdd);
    if (ui::Image* picture = ComponentOf<ui::Image>(copy->FindDescendant("Icon"))) {
        picture->sprite = icon;
        picture->SetEnabled(icon != nullptr);
    }
    engine::Destroy(copy, timeDestroy);
}

void Modules::ShowMessageBonusRoad(int typeMessage) {
    GameObject* panel = panelTextEffectBonus.get();
    // A win or lose message that is still up is not cut short by another one.
    if (panel && panel->activeSelf() && (oldTypeMessage == 0 || oldTypeMessage == 1)) return;
    if (panel) panel->SetActive(true);
    if (typeMessage == 2) {
        const engine::Color orange{1, 0.59f, 0, 1};
        SetMessageLabel(GrandChild(panel, 0), AllLanguages::playBonus[indexLanguage], &orange);
        SetMessageLabel(GrandChild(panel, 1), AllLanguages::playRoad[indexLanguage], &orange);
    }
    PlayState(panel, "TextEffectBonusRoadRun");
    oldTypeMessage = typeMessage;
}

void Modules::ShowMessageWinLose(int typeMessage, std::string_view textTitle, int valueBonus) {
    GameObject* panel = panelTextEffectWinLose.get();
    if (panel) panel->SetActive(true);
    if (typeMessage == 0) {
        const engine::Color green{0, 1, 0, 1};
        SetMessageLabel(GrandChild(panel, 0), AllLanguages::playYouWin[indexLanguage], &green);
    } else if (typeMessage == 1) {
        const engine::Color red{1, 0, 0, 1};
        SetMessageLabel(GrandChild(panel, 0), AllLanguages::playYouLose[indexLanguage], &red);
    }

    GameObject* title = GrandChild(panel, 1);
    GameObject* bonus = GrandChild(panel, 2);
    const bool paid = !textTitle.empty() && valueBonus >= 1;
    for (GameObject* label : {title, bonus})
        if (label) label->SetActive(paid);
    if (paid) {
        SetMessageLabel(title, std::string(textTitle), nullptr);
        SetMessageLabel(bonus, PlusText(valueBonus) + " " + AllLanguages::playCoins[indexLanguage], nullptr);
        // The race was won whether or not the scene can show it: the bonus is paid all the same.
        // A bonus beyond the int range stops at its top rather than wrapping into debt.
        totalCoin = static_cast<int>(std::min<std::int64_t>(std::int64_t(totalCoin) + valueBonus, INT_MAX));
        SaveCoin();
    }
    PlayState(panel, "TextEffectWinLoseRun");
}
