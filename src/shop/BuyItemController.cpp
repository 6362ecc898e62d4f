/*
 * Writes a row's stock line in the current language, or nothing without a label.
 */
#include "shop/BuyItemController.h"

#include "shop/ButtonBuyItem.h"
#include "shop/ShopSupport.h"

void BuyItemController::LoadDataNow() {
    ui::Label* label = textTotal.get();
    if (!label) return;
    shop::SetLanguageFont(label, true);
    label->text = ShopStockLine(codeItem);
}
