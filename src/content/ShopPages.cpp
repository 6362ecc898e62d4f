#include "content/ShopPages.h"

#include "content/ComingSoonLayout.h"
#include "shop/PageConstructHero.h"
#include "shop/PageOpenMysteryBox.h"
#include "shop/PageShopItems.h"

namespace content {

ShopPages BuildShopPages() {
    using engine::Color;
    ShopPages out;
    out.containHeroConstruct = ComingSoonPageOf<PageConstructHero>(
        "ContainHeroConstruct", AllLanguages::heroCharacters, Color::FromRgba8(60, 180, 90));
    out.containShopItem = ComingSoonPageOf<PageShopItems>("ContainShopItem", AllLanguages::menuShop,
                                                          Color::FromRgba8(245, 150, 30));
    out.containOpenBox = ComingSoonPageOf<PageOpenMysteryBox>("ContainOpenBox", AllLanguages::shopChestBox,
                                                              Color::FromRgba8(140, 80, 210));
    return out;
}

}  // namespace content
