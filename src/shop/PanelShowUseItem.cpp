// A power-up timer bar: draws the duration, counts it in fixed steps, shows the share left, and
// when the time is up closes for 0.3 s, applies the power-up's ending and lets the bars above it
// in its column drop into the freed row.
#include "shop/PanelShowUseItem.h"

#include "core/Modules.h"
#include "hero/HeroController.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Random.h"
#include "platform/engine/World.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Physics2D.h"

namespace {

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
        if (!closing_) SetClosePanel();
        return;
    }
    const bool flying = Modules::useRocket || Modules::useJumper || Modules::useCable;
    if (CountsDuringFlight(codeItemNow) || (!flying && Modules::statusGame == StatusGame::play))
        ++runTimeCool;
    if (bar) bar->fillAmount = float(totalTime - runTimeCool) / float(totalTime);
}
