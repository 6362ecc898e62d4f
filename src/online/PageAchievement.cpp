#include "online/PageAchievement.h"

#include "platform/input/Input.h"

void PageAchievement::CallStart() {
    comingSoon.Relabel();
}

void PageAchievement::OnEnable() {
    comingSoon.Relabel();
}

void PageAchievement::ButtonBackClick() {
    ReturnToMenu(pageRoot);
}

void PageAchievement::Update() {
    if (input::Input::BackKeyDown()) ButtonBackClick();
}
