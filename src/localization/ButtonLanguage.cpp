#include "localization/ButtonLanguage.h"

void ButtonLanguage::ClickButton() {
    // A row whose dialog is gone has nobody to tell; the tap is simply lost.
    if (engine::GameObject* box = listLanguageBox.get()) box->SendMessage("ChangeLanguage", indexLang);
}
