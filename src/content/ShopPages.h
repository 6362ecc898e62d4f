// The pages of the shop and the cast: the shop with its consumables and upgrades, the
// characters and boards, and the mystery boxes. Each is a page root of its own, hidden, with its
// page behaviour on its "MainCamera" child. Prices, cards and badges come from the catalogue.
#pragma once

#include "platform/engine/GameObject.h"
#include "platform/ui/Sprite.h"

namespace catalogue {
enum class Badge;
}

namespace content {

struct ShopPages {
    engine::GameObject* containShopItem = nullptr;       // PageShopItems
    engine::GameObject* containHeroConstruct = nullptr;  // PageConstructHero
    engine::GameObject* containOpenBox = nullptr;        // PageOpenMysteryBox
};

ShopPages BuildShopPages();

// The ribbon drawn for a catalogue badge, or null for none.
ui::SpritePtr BadgePicture(catalogue::Badge badge);

}  // namespace content
