// The settings dialog, opened from the menu's gear and from the pause dialog: music, game
// sounds, the level of effects, the source of the rivals, the curved world and the swipe
// sensitivity, each written to the store as soon as it changes; the language list, the
// privacy policy and quitting the game.
#pragma once

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/CallByName.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"

class MessageSetting : public engine::BehaviourT<MessageSetting> {
public:
    engine::Ref<ui::Label> valueLanguage, valueVolumeBG, valueVolumeAT, valueReducedEffect, valueCountryEnemy,
        valueCurvedWorld;
    engine::Ref<ui::Image> iconFlag;
    engine::Ref<ui::Slider> sliderSensitivity;
    engine::Ref<engine::GameObject> listLanguages;
    engine::Ref<engine::GameObject> curvedWorld;  // active exactly while the world is curved
    engine::Ref<ui::Label> textTitle, textLanguage, textBGMusic, textAGMusic, textLevelEffect,
        textSensitivity, textCompetitor, textCurvedWorld, textButtonPrivacyPolicy, textButtonQuitGame;
    std::string linkPrivacyPolicy;  // a setting of the build

    // Accessibility: its row opens the page of less motion, the sound cues and the keys.
    engine::Ref<engine::GameObject> mesControls;
    engine::Ref<ui::Label> textAccessibility, valueAccessibility;
    void ButtonControlsClick();

    void StartShowMessage();
    void ButtonLanguageClick();
    void ButtonVolumeBGClick();
    void ButtonVolumeATClick();
    void ButtonReducedEffects();
    void SliderSensitivity();
    void ButtonCountryEnemy();
    void ButtonCurvedWorld();
    void ButtonCloseMessage();
    void ButtonPrivacyPolicy();
    void ButtonQuitGame();
    void Update() override;  // the back key

    KD_CALLABLE_TABLE(MessageSetting) {
        KD_BIND(StartShowMessage);
        KD_BIND(ButtonLanguageClick);
        KD_BIND(ButtonVolumeBGClick);
        KD_BIND(ButtonVolumeATClick);
        KD_BIND(ButtonReducedEffects);
        KD_BIND(SliderSensitivity);
        KD_BIND(ButtonCountryEnemy);
        KD_BIND(ButtonCurvedWorld);
        KD_BIND(ButtonCloseMessage);
        KD_BIND(ButtonPrivacyPolicy);
        KD_BIND(ButtonQuitGame);
        KD_BIND(ButtonControlsClick);
    }

private:
    void ShowValues();
    bool mirrored_ = false;  // laid out for a language read from the right
};

// Applies Modules::curvedWorld to the world: the switch object is shown while it is 1.
void ApplyCurvedWorld(const engine::Ref<engine::GameObject>& curvedWorldObject);
