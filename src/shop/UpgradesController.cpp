/*
 * Links an upgrade row's codeItem to its level in Modules and shows that level as a price and a
 * bar. UpgradeLevel and SaveUpgradeLevel are two switches over the same codes and must stay in
 * step, or a level would be changed in one field and saved from another. LoadDataNow only reads,
 * so it has to run again after a level changes.
 */
#include "shop/UpgradesController.h"

#include <string>

#include "core/Modules.h"
#include "shop/Catalogue.h"

// The pointer leads to the live Modules field, so a write through it changes the level at once but
// does not save it; that takes SaveUpgradeLevel with the same code.
int* UpgradeLevel(int codeItem) {
    switch (codeItem) {
        case 0:
            return &Modules::levelUpgradeRocket;
        case 1:
            return &Modules::levelUpgradePower;
        case 2:
            return &Modules::levelUpgradeMagnet;
        case 3:
            return &Modules::levelUpgradeXPoint;
        case 4:
            return &Modules::levelUpgradeCable;
        case 5:
            return &Modules::levelUpgradeSkis;
        default:
            return nullptr;
    }
}

void SaveUpgradeLevel(int codeItem) {
    switch (codeItem) {
        case 0:
            Modules::SaveLevelRocket();
            break;
        case 1:
            Modules::SaveLevelPower();
            break;
        case 2:
            Modules::SaveLevelMagnet();
            break;
        case 3:
            Modules::SaveLevelXPoint();
            break;
        case 4:
            Modules::SaveLevelCable();
            break;
        case 5:
            Modules::SaveLevelSkis();
            break;
        default:
            break;
    }
}

void UpgradesController::Start() {
    LoadDataNow();
    if (ui::Label* note = textNote.get()) note->gameObject().SetActive(false);
}

int UpgradesController::Price() const {
    const int* level = UpgradeLevel(codeItem);
    // An unknown code is priced as level 0.
    return catalogue::UpgradePrice(level ? *level : 0, maxCost);
}

void UpgradesController::LoadDataNow() {
    const int* level = UpgradeLevel(codeItem);
    if (ui::Label* cost = textCost.get()) cost->text = std::to_string(Price());
    // The cast comes before the division: level 3 of 6 fills 0.5, where whole numbers would give
    // 0. An unknown code or a maximum of zero shows an empty bar.
    if (ui::Image* bar = progressBox.get())
        bar->fillAmount =
            level && Modules::maxLevelItem > 0 ? float(*level) / float(Modules::maxLevelItem) : 0;
}
