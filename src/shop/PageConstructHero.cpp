#include "shop/PageConstructHero.h"

#include "platform/input/Input.h"

void PageConstructHero::CallStart() {
    comingSoon.Relabel();
}

void PageConstructHero::OnEnable() {
    comingSoon.Relabel();
}

void PageConstructHero::ButtonBackClick() {
    ReturnToMenu(pageRoot);
}

void PageConstructHero::Update() {
    if (input::Input::BackKeyDown()) ButtonBackClick();
}
