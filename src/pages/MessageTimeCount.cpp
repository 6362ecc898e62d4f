/*
 * Runs the count that leads back into the game. StartCount clones the number template under the
 * dialog, and each beat then lowers the clone's value until the last one restarts time, hides the
 * dialog and destroys the clone.
 */
#include "pages/MessageTimeCount.h"

#include <string>

#include "localization/AllLanguages.h"
#include "pages/RunDialogSupport.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"

void MessageTimeCount::StartCount() {
    dialogs::SetLanguageText(textStartIn.get(), AllLanguages::playStartIn);
    const engine::GameObject* number = effectTimeShow.get();
    if (!number) return;
    engine::GameObject* shown =
        engine::Instantiate(*number, pointShow, engine::Quat::Identity(), &gameObject());
    shown->transform().SetLocalPosition(pointShow);
    if (UpdateCountTime* count = shown->GetComponent<UpdateCountTime>()) {
        // The last beat hides the dialog through this reference.
        count->parentMe = &gameObject();
        count->timeBegin = numberBegin;
    }
}

void UpdateCountTime::Start() {
    myText = gameObject().GetComponent<ui::Label>();
    ShowValue();
}

void UpdateCountTime::UpdateValueCount() {
    // From 3 the beats write 2, 1 and 0, and the third ends the count.
    --timeBegin;
    ShowValue();
    if (timeBegin > 0) return;
    engine::Time::timeScale = 1;
    if (engine::GameObject* parent = parentMe.get()) parent->SetActive(false);
    engine::Destroy(&gameObject());
}

void UpdateCountTime::ShowValue() {
    if (ui::Label* label = myText.get()) label->text = std::to_string(timeBegin);
}
