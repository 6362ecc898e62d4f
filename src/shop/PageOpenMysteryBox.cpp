#include "shop/PageOpenMysteryBox.h"

#include "platform/input/Input.h"

void PageOpenMysteryBox::CallStart() {
    comingSoon.Relabel();
}

void PageOpenMysteryBox::OnEnable() {
    comingSoon.Relabel();
}

void PageOpenMysteryBox::ButtonBackClick() {
    ReturnToMenu(pageRoot);
}

void PageOpenMysteryBox::Update() {
    if (input::Input::BackKeyDown()) ButtonBackClick();
}
