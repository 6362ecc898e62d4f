// Stand-in bodies until the consumable buttons are written.
#include "shop/ButtonItemBuy.h"

void ButtonItemBuy::ClickButton() {}
void ButtonItemBuy::AddForeDown() {}
void ButtonItemBuy::RemoveGuide() {}
