// The buy button of a shop row: hoverboards, head starts and score boosters go into their
// stock up to its cap; a mystery box is opened at once on its own page. The row's note shows
// the stock, or for a second a red message when the purchase is refused.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/CallByName.h"
#include "platform/ui/Graphic.h"

class ButtonBuyItem : public engine::BehaviourT<ButtonBuyItem> {
public:
    int codeItem = 2;  // 2 hoverboard, 3 mystery box, 4 head start, 5 score booster
    int price = 0;     // coins, from the catalogue; textCost only shows it
    engine::Ref<ui::Label> textCost;
    engine::Ref<ui::Label> textNote;
    engine::Ref<ui::Label> textCoin;
    engine::Color colorNotCoin{1, 0, 0, 1};
    engine::Color originColorNote = engine::Color::White();

    void Start() override;
    void ButtonClick();
    void ReturnValueTotal();

    KD_CALLABLE_TABLE(ButtonBuyItem) {
        KD_BIND(ButtonClick);
        KD_BIND(ReturnValueTotal);
    }

private:
    void ShowError(const std::string& text);
};

// The stock of a shop item, or null for the mystery box, which has none; its cap beside it.
int* ShopStock(int codeItem, int* cap = nullptr);
// "Total: 5", or the mystery box's own line.
std::string ShopStockLine(int codeItem);
