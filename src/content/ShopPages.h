// The pages of the shop and the cast: the shop, the characters and boards, and the mystery boxes
// opened after a run. Each is a page root of its own, hidden, with its page behaviour on its
// "MainCamera" child.
#pragma once

#include "platform/engine/GameObject.h"

namespace content {

struct ShopPages {
    engine::GameObject* containShopItem = nullptr;       // PageShopItems
    engine::GameObject* containHeroConstruct = nullptr;  // PageConstructHero
    engine::GameObject* containOpenBox = nullptr;        // PageOpenMysteryBox
};

ShopPages BuildShopPages();

}  // namespace content
