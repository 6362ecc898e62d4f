#include "shop/PageShopItems.h"

#include "platform/input/Input.h"

void PageShopItems::CallStart() {
    comingSoon.Relabel();
}

void PageShopItems::OnEnable() {
    comingSoon.Relabel();
}

void PageShopItems::ButtonBackClick() {
    ReturnToMenu(pageRoot);
}

void PageShopItems::Update() {
    if (input::Input::BackKeyDown()) ButtonBackClick();
}
