// A power-up timer bar: draws the duration, counts it in fixed steps, shows the share left, and
// when the time is up closes for 0.3 s, applies the power-up's ending and lets the bars above it
// in its column drop into the freed row.
#include "shop/PanelShowUseItem.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Modules.h"
#include "core/SoundCues.h"
#include "hero/HeroController.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Random.h"
#include "platform/engine/World.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Physics2D.h"

namespace {

using engine::GameObject;

template <class T>
T* ComponentOf(GameObject* object) {
    return object ? object->GetComponent<T>() : nullptr;
}

// The slot a new timer bar takes: the lowest free one up to two past the highest in use, only
// odd ones (the right column) while the consumable buttons hold the left side.
int FreeSlot(const std::vector<int>& used, bool rightColumnOnly) {
    if (used.empty()) return rightColumnOnly ? 1 : 0;
    const int highest = *std::max_element(used.begin(), used.end());
    const int step = rightColumnOnly ? 2 : 1;
    for (int slot = rightColumnOnly ? 1 : 0; slot <= highest + 2; slot += step)
        if (std::find(used.begin(), used.end(), slot) == used.end()) return slot;
    return highest + 2;  // not reached: highest + 1 or highest + 2 is always free
}

constexpr float kCloseSeconds = 0.3f;
// The downward push that drops a panel into its place; the small sideways part keeps it
// pressed against its column's wall.
constexpr engine::Vec2 kPushDown{1, -7000};

void PushDown(engine::GameObject& panel) {
    if (ui::Body2D* body = panel.GetComponent<ui::Body2D>()) body->AddForce(kPushDown);
}

// The jetpack and the hoverbike count all the time: while their bar is up the hero hovers.
bool CountsDuringFlight(TypeItems kind) {
    return kind == TypeItems::jetpack || kind == TypeItems::hoverbike;
}

}  // namespace

void PanelShowUseItem::ResetTime(engine::Vec2 newTime) {
    timeUseItem = newTime;
    const int seconds = engine::RoundToInt(engine::Random::Range(newTime.x, newTime.y));
    totalTime = Modules::SecondsToTimePerFrame(seconds);
    runTimeCool = 0;
    // Taken again while closing: the power-up goes on, so the bar must not go (and take the
    // power-up's ending with it) when the old closing would have ended.
    if (closing_) {
        closing_ = false;
        CancelInvoke("DestroyPanel");
        if (engine::Animator* animator = gameObject().GetComponent<engine::Animator>()) {
            animator->ResetTrigger("TriClose");
            animator->SetTrigger("TriOpen");
        }
    }
}

void PanelShowUseItem::RemovePanel(bool handleContentInput) {
    handleContent = handleContentInput;
    runTimeCool = totalTime;
}

void PanelShowUseItem::SetClosePanel() {
    closing_ = true;
    if (engine::Animator* animator = gameObject().GetComponent<engine::Animator>())
        animator->SetTrigger("TriClose");
    Invoke("DestroyPanel", kCloseSeconds);
}

void PanelShowUseItem::DestroyPanel() {
    if (handleContent) {
        if (HeroController* hero = HeroController::Main()) {
            switch (codeItemNow) {
                case TypeItems::sneaker:
                    hero->RemovePowerItem();
                    break;
                case TypeItems::magnet:
                    hero->RemoveMagnetItem(true);
                    break;
                case TypeItems::xpoint:
                    hero->RemoveXPointItem();
                    break;
                case TypeItems::hoverboard:
                    hero->RemoveSkisItem(true);
                    break;
                default:
                    break;  // the flights end when the hero comes down
            }
        }
    }

    if (engine::GameObject* container = Modules::containMesItems.get()) {
        for (engine::GameObject* child : container->transform().children()) {
            PanelShowUseItem* other = child->GetComponent<PanelShowUseItem>();
            if (!other || other == this) continue;
            if (other->numberSlot % 2 != numberSlot % 2 || other->numberSlot <= numberSlot) continue;
            other->numberSlot -= 2;
            PushDown(*child);
        }
    }
    engine::Destroy(&gameObject());
}

void PanelShowUseItem::Start() {
    ResetTime(timeUseItem);
    engine::GameObject* fill = gameObject().FindChild("RunTime");
    imgProgressBar = fill ? fill->GetComponent<ui::Image>() : nullptr;
}

void PanelShowUseItem::FixedUpdate() {
    if (Modules::statusGame == StatusGame::over) {
        // The run is over: every bar goes at once, with no ending and no bar moving.
        engine::Destroy(&gameObject());
        return;
    }
    if (!droppedIn_) {
        // The first push into the column waits for the first step: the panel's 2D body is made
        // in its own Start, which may come after this one.
        droppedIn_ = true;
        PushDown(gameObject());
    }
    ui::Image* bar = imgProgressBar.get();
    if (runTimeCool >= totalTime) {
        if (bar) bar->fillAmount = 0;
        if (!closing_) {
            SoundCues::Heard(SoundCue::powerUpEnding, CueSide::ahead);
            SetClosePanel();
        }
        return;
    }
    const bool flying = Modules::useRocket || Modules::useJumper || Modules::useCable;
    if (CountsDuringFlight(codeItemNow) || (!flying && Modules::statusGame == StatusGame::play))
        ++runTimeCool;
    if (bar) bar->fillAmount = float(totalTime - runTimeCool) / float(totalTime);
}

// ---- Opening a bar (a shared helper of Modules) ----

void Modules::SetPanelShowItem(TypeItems codeItem, const ui::SpritePtr& icon) {
    GameObject* container = containMesItems.get();
    if (!container) return;

    std::vector<int> used;
    for (GameObject* child : container->transform().children()) {
        PanelShowUseItem* bar = child->GetComponent<PanelShowUseItem>();
        if (!bar) continue;
        if (bar->codeItemNow == codeItem) {
            // Taken again while its bar is up: the bar starts over with a new duration.
            if (engine::Animator* animator = child->GetComponent<engine::Animator>()) {
                animator->ResetTrigger("TriOpen");
                animator->ResetTrigger("TriClose");
                animator->SetTrigger("TriOpen");
            }
            bar->ResetTime(GetTimeItemUse(codeItem));
            return;
        }
        used.push_back(bar->numberSlot);
    }

    const bool rightColumnOnly = totalHeadStart != 0 || totalScoreBooster != 0;
    const int slot = FreeSlot(used, rightColumnOnly);
    const bool left = slot % 2 == 0;
    const GameObject* look = (left ? panelShowEatItemsLeft : panelShowEatItemsRight).get();
    if (!look) return;
    const engine::Vec3 place{left ? -490.0f : 250.0f, static_cast<float>(slot / 2 * 60), 0};
    GameObject* copy = engine::Instantiate(*look, container);
    copy->transform().SetLocalPosition(place);
    copy->transform().SetRotation(engine::Quat::Identity());

    // The template may carry the bar's behaviour already; a second one would count twice.
    PanelShowUseItem* bar = copy->GetComponent<PanelShowUseItem>();
    if (!bar) bar = copy->AddComponent<PanelShowUseItem>();
    bar->numberSlot = slot;
    bar->codeItemNow = codeItem;
    bar->timeUseItem = GetTimeItemUse(codeItem);

    if (ui::Image* image = ComponentOf<ui::Image>(copy->FindChild("Icon"))) image->sprite = icon;
    if (ui::Image* fill = ComponentOf<ui::Image>(copy->FindChild("RunTime"))) fill->fillAmount = 1;
    if (ui::Label* number = ComponentOf<ui::Label>(copy->FindChild("Number")))
        // The hoverboard shows the boards left once this one is used up.
        number->text =
            codeItem == TypeItems::hoverboard ? std::to_string(std::int64_t(totalSkis) - 1) : std::string();
    if (engine::Animator* animator = copy->GetComponent<engine::Animator>()) animator->SetTrigger("TriOpen");
}
