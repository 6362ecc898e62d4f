// The buy button of an upgrade row: one more level of the power-up for the price its row shows.
// A refusal shows a red message in place of the level bar for a second.
#pragma once

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/CallByName.h"
#include "platform/ui/Graphic.h"

class UpgradesController;

class ButtonUpgradesItem : public engine::BehaviourT<ButtonUpgradesItem> {
public:
    int codeItem = 0;
    engine::Ref<ui::Image> progressBox;
    engine::Ref<ui::Label> textCost;
    engine::Ref<ui::Label> textNote;
    engine::Ref<ui::Label> textCoin;
    engine::Color colorError{1, 0, 0, 1};
    engine::Color originColorNote = engine::Color::White();

    void Start() override;
    void ButtonClick();
    void ShowError(const std::string& errorData);
    void ReturnValueTotal();

    KD_CALLABLE_TABLE(ButtonUpgradesItem) {
        KD_BIND(ButtonClick);
        KD_BIND(ReturnValueTotal);
    }

private:
    // The row's controller, two levels above the button.
    UpgradesController* Row() const;
};
