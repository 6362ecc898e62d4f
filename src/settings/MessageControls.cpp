#include "settings/MessageControls.h"

#include "core/Modules.h"
#include "localization/AllLanguages.h"
#include "localization/ShowText.h"
#include "platform/engine/Animator.h"
#include "platform/input/Input.h"
#include "platform/ui/MirrorLayout.h"

namespace {

// Key names are SDL's, in Latin letters whatever the language: the font of the labels keeps
// them readable, and they are what is printed on the keys.
void ShowKey(const engine::Ref<ui::Label>& label, int scancode) {
    if (ui::Label* l = label.get()) {
        l->text = scancode == 0 ? "-" : input::KeyName(scancode);
        if (const text::Font* font = LanguageFontA()) l->font = font;
    }
}

const std::string& OnOff(bool on) {
    return (on ? AllLanguages::menuOn : AllLanguages::menuOff)[Modules::indexLanguage];
}

void ButtonSound() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
}

const AllLanguages::Text& ActionText(int action) {
    static const std::array<const AllLanguages::Text*, input::kActionCount> texts = {
        &AllLanguages::menuKeyLeft, &AllLanguages::menuKeyRight, &AllLanguages::menuKeyJump,
        &AllLanguages::menuKeyRoll, &AllLanguages::menuKeyBoard, &AllLanguages::menuKeyPause};
    return *texts[std::size_t(action)];
}

}  // namespace

void MessageControls::StartShowMessage() {
    const int lang = Modules::indexLanguage;
    ui::LayOutForDirection(gameObject(), AllLanguages::RightToLeft(lang), mirrored_);
    ShowInLanguage(textTitle, AllLanguages::menuAccessibility[lang]);
    ShowInLanguage(textReducedMotion, AllLanguages::menuReducedMotion[lang]);
    ShowInLanguage(textSoundCues, AllLanguages::menuSoundCues[lang]);
    ShowInLanguage(textButtonDefaultKeys, AllLanguages::menuDefaultKeys[lang]);
    ShowInLanguage(textButtonOneHand, AllLanguages::menuOneHand[lang]);
    for (int action = 0; action < input::kActionCount; ++action)
        ShowInLanguage(textActions[std::size_t(action)], ActionText(action)[lang]);
    ShowValues();
}

void MessageControls::ShowValues() {
    ShowInLanguage(valueReducedMotion, OnOff(Modules::ReducedMotion()));
    ShowInLanguage(valueSoundCues, OnOff(Modules::showSoundCues == 1));
    const input::KeyBindings& keys = input::CurrentKeys();
    for (int action = 0; action < input::kActionCount; ++action)
        for (int slot = 0; slot < input::kKeysPerAction; ++slot)
            ShowKey(valueKeys[std::size_t(action)][std::size_t(slot)], keys.Key(input::Action(action), slot));
}

void MessageControls::ButtonReducedMotion() {
    // The player's own choice from now on, whatever the desktop asks for.
    Modules::reducedMotion = Modules::ReducedMotion() ? 0 : 1;
    ShowValues();
    Modules::SaveSettingValue();
    ButtonSound();
}

void MessageControls::ButtonSoundCues() {
    Modules::showSoundCues = Modules::showSoundCues == 1 ? 0 : 1;
    ShowValues();
    Modules::SaveSettingValue();
    ButtonSound();
}

void MessageControls::ButtonKey(input::Action action, int slot) {
    ButtonSound();
    ShowValues();  // a slot still waiting from an earlier click shows its key again
    ShowInLanguage(valueKeys[std::size_t(action)][std::size_t(slot)],
                   AllLanguages::menuPressKey[Modules::indexLanguage]);
    input::CaptureNextKey([self = engine::Ref<MessageControls>(this), action, slot](int scancode) {
        // A reserved key (the back key, full screen) is refused and the slot keeps its key.
        if (scancode != 0 && input::CurrentKeys().Bind(action, slot, scancode)) Modules::SaveSettingValue();
        if (MessageControls* page = self.get()) page->ShowValues();
    });
}

void MessageControls::UseKeys(const input::KeyBindings& keys) {
    input::CancelKeyCapture();
    input::CurrentKeys() = keys;
    ShowValues();
    Modules::SaveSettingValue();
    ButtonSound();
}

void MessageControls::ButtonDefaultKeys() {
    UseKeys(input::KeyBindings::Defaults());
}

void MessageControls::ButtonOneHand() {
    UseKeys(input::KeyBindings::OneHand());
}

void MessageControls::ButtonCloseControls() {
    input::CancelKeyCapture();
    ButtonSound();
    if (engine::Animator* animator = gameObject().GetComponent<engine::Animator>())
        animator->SetTrigger("TriClose");
    else
        gameObject().SetActive(false);
}

void MessageControls::Update() {
    if (!input::Input::BackKeyDown()) return;
    // The back key while a slot waits gives up the new key, as Escape does.
    if (input::CapturingKey()) {
        input::CancelKeyCapture();
        ShowValues();
        return;
    }
    ButtonCloseControls();
}

void MessageControls::OnDisable() {
    input::CancelKeyCapture();
}
