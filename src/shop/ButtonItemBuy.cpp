// The consumable buttons of a run. A press spends one item of the stock and saves the stock at
// once; the last one closes the button, and at the end of its closing animation the other
// buttons drop into its place.
#include "shop/ButtonItemBuy.h"

#include <string>

#include "core/Modules.h"
#include "hero/HeroController.h"
#include "localization/AllLanguages.h"
#include "platform/engine/Animator.h"
#include "platform/engine/CallByName.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Physics2D.h"

namespace {

constexpr float kRemoveGuideSeconds = 1.0f;

void SetLabel(engine::GameObject* object, const std::string& text) {
    if (ui::Label* label = object ? object->GetComponent<ui::Label>() : nullptr) label->text = text;
}

// The guide's last step: the head start was pressed, so the guide says "begin" and its
// pointer at the button goes.
void FinishGuide() {
    Modules::stepGuide = 6;
    engine::GameObject* guide = Modules::panelGameGuide.get();
    if (guide) {
        SetLabel(guide->FindChild("TextGuide"), AllLanguages::playBeginMove[Modules::indexLanguage]);
        engine::GameObject* icon = guide->FindChild("IconItemBuy");
        if (ui::Image* image = icon ? icon->GetComponent<ui::Image>() : nullptr) image->SetEnabled(false);
    }
    Modules::gameGuide = "NO";
    Modules::SaveGameGuide();
}

}  // namespace

void ButtonItemBuy::ClickButton() {
    if (Modules::statusGame != StatusGame::play) return;
    const bool headStart = codeItem == "headStart";
    if (!headStart && codeItem != "scoreBooster") return;

    int* stock = nullptr;
    TypeItems kind = TypeItems::hoverbike;
    if (headStart) {
        if (!Modules::allowUseHoverbike) return;  // locked under a roof
        if (Modules::gameGuide == "YES") {
            if (Modules::stepGuide != 5) return;
            FinishGuide();
            Invoke("RemoveGuide", kRemoveGuideSeconds);
        }
        stock = &Modules::totalHeadStart;
    } else {
        if (Modules::gameGuide == "YES") return;
        stock = &Modules::totalScoreBooster;
        kind = TypeItems::scoreBooster;
    }
    if (*stock < 1) return;

    *stock -= 1;
    if (headStart)
        Modules::SaveHeadStart();
    else
        Modules::SaveScoreBooster();
    SetLabel(gameObject().FindChild("Number"), std::to_string(*stock));
    if (HeroController* hero = HeroController::Main())
        hero->RunFunctionItem(kind, hero->transform().position().x, true);

    if (*stock <= 0) {
        *stock = 0;
        if (engine::Animator* animator = gameObject().GetComponent<engine::Animator>())
            animator->SetTrigger("TriClose");
    }
}

void ButtonItemBuy::AddForeDown() {
    engine::GameObject* container = Modules::containButtonBuy.get();
    if (!container) return;
    for (engine::GameObject* child : container->transform().children()) {
        const ButtonItemBuy* other = child->GetComponent<ButtonItemBuy>();
        if (!other || other->codeItem == codeItem) continue;
        if (ui::Body2D* body = child->GetComponent<ui::Body2D>()) body->AddForce({1, -7000});
    }
}

void ButtonItemBuy::RemoveGuide() {
    if (engine::GameObject* guide = Modules::panelGameGuide.get()) guide->SetActive(false);
    // The main page brings back its mission and challenge panels; a camera without the page
    // (or a page that cannot show them yet) is left as it is.
    engine::SendMessageIfHandled(Modules::MainCamera(), "ShowMissionsChallenge");
}

void ButtonItemBuy::ShowHoverbikeAllowed(bool allowed) {
    if (codeItem != "headStart") return;
    engine::GameObject* lock = gameObject().FindChild("IconLock");
    if (!lock) return;
    if (ui::Image* image = lock->GetComponent<ui::Image>()) image->SetEnabled(!allowed);
    for (engine::GameObject* child : lock->transform().children())
        child->SetActive(!allowed);
}
