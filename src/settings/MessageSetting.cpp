/*
 * Runs the settings dialog: it shows the values held in Modules and changes them from button and
 * slider handlers. A toggle handler follows one path: flip the value, redraw with ShowValues,
 * apply it to the scene where needed, save, then play the click. StartShowMessage does the full
 * fill, captions and slider included, while ShowValues redraws just the value labels. The language
 * list and the accessibility page are separate objects that this dialog opens on top of itself.
 */
#include "settings/MessageSetting.h"

#include <algorithm>

#include "core/Modules.h"
#include "localization/AllLanguages.h"
#include "localization/MessageListLanguage.h"
#include "localization/ShowText.h"
#include "platform/device/OpenAddress.h"
#include "platform/device/Quit.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Math.h"
#include "platform/engine/RefHelpers.h"
#include "platform/input/Input.h"
#include "platform/ui/MirrorLayout.h"
#include "settings/MessageControls.h"

namespace {

const std::string& OnOff(int value) {
    return (value == 1 ? AllLanguages::menuOn : AllLanguages::menuOff)[Modules::indexLanguage];
}

// The stored number counts reductions, not quality: 1 is medium, 2 is low, and 0 or any other
// value reads as high.
const std::string& EffectLevel(int value) {
    const int lang = Modules::indexLanguage;
    if (value == 1) return AllLanguages::menuMedium[lang];
    if (value == 2) return AllLanguages::menuLow[lang];
    return AllLanguages::menuHigh[lang];
}

void ButtonSound() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
}

}  // namespace

// Shared by the dialog's button and by CurvedWorldSwitch at scene start, so both show the object
// by the same test.
void ApplyCurvedWorld(const engine::Ref<engine::GameObject>& curvedWorldObject) {
    engine::SetShown(curvedWorldObject, Modules::curvedWorld == 1);
}

// Nothing in this class calls this when the object becomes active, so whoever opens the dialog or
// changes the language has to call it.
void MessageSetting::StartShowMessage() {
    const int lang = Modules::indexLanguage;
    ui::LayOutForDirection(gameObject(), AllLanguages::RightToLeft(lang), mirrored_);
    // The flag is optional: an unset image or a language without an icon leaves the picture as it
    // was.
    if (ui::Image* flag = iconFlag.get())
        if (std::size_t(lang) < AllLanguages::listIconLang.size())
            flag->sprite = AllLanguages::listIconLang[std::size_t(lang)];
    ShowInLanguage(textTitle, AllLanguages::menuSetting[lang]);
    ShowInLanguage(textLanguage, AllLanguages::menuLanguage[lang]);
    ShowInLanguage(textBGMusic, AllLanguages::menuBGMusic[lang]);
    ShowInLanguage(textAGMusic, AllLanguages::menuActionSound[lang]);
    ShowInLanguage(textLevelEffect, AllLanguages::menuLevelEffect[lang]);
    ShowInLanguage(textSensitivity, AllLanguages::menuSensitivity[lang]);
    ShowInLanguage(textCompetitor, AllLanguages::menuCompititor[lang]);
    ShowInLanguage(textCurvedWorld, AllLanguages::menuCurvedWorld[lang]);
    ShowInLanguage(textButtonPrivacyPolicy, AllLanguages::menuPrivacyPolicy[lang]);
    ShowInLanguage(textButtonQuitGame, AllLanguages::menuQuitGame[lang]);
    ShowInLanguage(textAccessibility, AllLanguages::menuAccessibility[lang]);
    ShowInLanguage(valueAccessibility, AllLanguages::menuOpen[lang]);
    ShowValues();
    // Set without notifying, so that filling the dialog is not taken for a player's move of the
    // slider. The stored value is a percentage: 35 puts the slider at 0.35.
    if (ui::Slider* slider = sliderSensitivity.get())
        slider->SetValueWithoutNotify(float(Modules::valueSensitivity) / 100.0f);
}

void MessageSetting::ShowValues() {
    ShowInLanguage(valueLanguage, AllLanguages::listLanguage[std::size_t(std::clamp(
                                      Modules::indexLanguage, 0, AllLanguages::languageCount - 1))]);
    ShowInLanguage(valueVolumeBG, OnOff(Modules::volumeBackground));
    ShowInLanguage(valueVolumeAT, OnOff(Modules::volumeAction));
    ShowInLanguage(valueReducedEffect, EffectLevel(Modules::reducedEffect));
    ShowInLanguage(valueCountryEnemy,
                   (Modules::countryEnemy == 1 ? AllLanguages::menuCountry
                                               : AllLanguages::menuFriend)[Modules::indexLanguage]);
    ShowInLanguage(valueCurvedWorld, OnOff(Modules::curvedWorld));
}

void MessageSetting::ButtonLanguageClick() {
    ButtonSound();
    if (engine::GameObject* list = listLanguages.get()) {
        // The list is made active before its animator gets the opening trigger, and is then filled
        // for the current language.
        list->SetActive(true);
        if (engine::Animator* animator = list->GetComponent<engine::Animator>())
            animator->SetTrigger("TriOpen");
        if (MessageListLanguage* languages = list->GetComponent<MessageListLanguage>())
            languages->StartShowMessage();
    }
}

void MessageSetting::ButtonVolumeBGClick() {
    Modules::volumeBackground = Modules::volumeBackground == 1 ? 0 : 1;
    ShowValues();
    // The music loop is requested again after the flip, so the request is made with the new
    // setting in place. Without a main camera only the value changes.
    if (engine::GameObject* camera = Modules::MainCamera())
        Modules::PlayAudioClipLoop(Modules::audioBackgrond, engine::Ref<engine::GameObject>(camera));
    Modules::SaveSettingValue();
    ButtonSound();
}

void MessageSetting::ButtonVolumeATClick() {
    Modules::volumeAction = Modules::volumeAction == 1 ? 0 : 1;
    ShowValues();
    Modules::SaveSettingValue();
    ButtonSound();
}

// The stored value runs 2, 1, 0 and back to 2; a value outside that range also goes to 2, which
// brings it back into the cycle.
void MessageSetting::ButtonReducedEffects() {
    // Low, medium, high, and round again.
    if (Modules::reducedEffect == 2)
        Modules::reducedEffect = 1;
    else if (Modules::reducedEffect == 1)
        Modules::reducedEffect = 0;
    else
        Modules::reducedEffect = 2;
    ShowValues();
    Modules::SaveSettingValue();
    ButtonSound();
}

void MessageSetting::ButtonCountryEnemy() {
    // Tested against 0, so any other stored value turns into 0, the friends' side in ShowValues.
    Modules::countryEnemy = Modules::countryEnemy == 0 ? 1 : 0;
    ShowValues();
    Modules::SaveSettingValue();
    ButtonSound();
}

void MessageSetting::ButtonCurvedWorld() {
    Modules::curvedWorld = Modules::curvedWorld == 1 ? 0 : 1;
    ShowValues();
    // Applied at once, so the world behind the dialog changes without waiting for the next scene
    // start.
    ApplyCurvedWorld(curvedWorld);
    Modules::SaveSettingValue();
    ButtonSound();
}

void MessageSetting::SliderSensitivity() {
    const ui::Slider* slider = sliderSensitivity.get();
    if (!slider) return;
    // Rounded to the nearest whole percent and held to 0..100: a slider at 0.347 stores 35. The
    // new number must be in Modules before UpdateValueSensitivity is called.
    Modules::valueSensitivity = std::clamp(engine::RoundToInt(slider->value() * 100.0f), 0, 100);
    Modules::UpdateValueSensitivity();
    Modules::SaveSettingValue();
}

void MessageSetting::ButtonCloseMessage() {
    ButtonSound();
    // With an animator the object is only sent the closing trigger and is not deactivated here;
    // without one it is hidden directly.
    if (engine::Animator* animator = gameObject().GetComponent<engine::Animator>())
        animator->SetTrigger("TriClose");
    else
        gameObject().SetActive(false);
}

void MessageSetting::ButtonPrivacyPolicy() {
    ButtonSound();
    device::OpenAddress(linkPrivacyPolicy);
}

void MessageSetting::ButtonQuitGame() {
    ButtonSound();
    device::RequestQuit();
}

void MessageSetting::ButtonControlsClick() {
    ButtonSound();
    if (engine::GameObject* page = mesControls.get()) {
        page->SetActive(true);
        if (engine::Animator* animator = page->GetComponent<engine::Animator>())
            animator->SetTrigger("TriOpen");
        // MessageControls does not fill itself when it becomes active, so without this call its
        // captions and keys would not be brought up to date.
        if (MessageControls* controls = page->GetComponent<MessageControls>()) controls->StartShowMessage();
    }
}

// Polls the back key each frame and closes by the same route as the close button, click sound
// included.
void MessageSetting::Update() {
    // The language list and the accessibility page on top take the back key for themselves.
    if (input::Input::BackKeyDown() && !engine::Shown(listLanguages) && !engine::Shown(mesControls))
        ButtonCloseMessage();
}
