// The characters and boards page, on the "MainCamera" child of its page root: a list of every
// character and every board, a large turning preview of the one looked at with its card, and a
// button that buys it for coins or, once owned, chooses it for the runs. A choice marks the
// run over, so leaving the page rebuilds the menu's hero with it.
#pragma once

#include <string>
#include <vector>

#include "core/SceneTypes.h"
#include "core/Seams.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/CallByName.h"
#include "platform/ui/Graphic.h"

class PageConstructHero : public engine::BehaviourT<PageConstructHero>, public PageEntry {
public:
    engine::Ref<ui::Label> textKey, textCoin, textHighScore;
    engine::Ref<engine::GameObject> panelBuyHero, panelBuySkis;
    engine::Ref<ui::Label> textValueHero, textValueSkis;
    engine::Ref<ui::Label> textNoteHero, textNoteSkis;
    engine::Ref<engine::GameObject> contentHero, contentSkis;
    engine::Ref<engine::GameObject> itemTempHero, itemTempSkis;
    engine::Vec3 pointShowHero, pointShowSkis;
    engine::Vec3 pointShowThumHero, pointShowThumSkis;
    engine::Vec3 scaleShowHero{1, 1, 1}, scaleShowSkis{1, 1, 1}, scaleShowThumHero{1, 1, 1},
        scaleShowThumSkis{1, 1, 1};
    engine::Color colorError{1, 0, 0, 1};
    std::vector<float> valueScrollHero, valueScrollSkis;
    std::vector<audio::ClipPtr> audioHero;
    engine::Ref<ui::Image> iconHeroSale, iconSkisSale;
    engine::Color colorOriginButBuyHero = engine::Color::White(),
                  colorOriginButBuySkis = engine::Color::White();
    std::string valueOriginButBuyHero = "10000", valueOriginButBuySkis = "10000";
    engine::Ref<engine::GameObject> heroChooseShow;
    std::string codeHeroChoose = "001", codeSkisChoose = "001";
    int indexChooseHero = 0, indexChooseSkis = 0;
    bool mesLoadListHero = false, mesLoadListSkis = false;
    int runLoadListHero = 0, runLoadListSkis = 0;
    bool showErrorHero = false, showErrorSkis = false;
    engine::Ref<ui::Label> textCharactersA, textCharactersB, textHoverboardA, textHoverboardB, textPlay;
    // The preview turns to and fro about its upright axis, so the model is seen from the sides.
    float turnDegrees = 30, turnSeconds = 4;

    void CallStart() override;
    void ButtonBuyHeroClick(bool playAudio);
    void ButtonBuySkisClick(bool playAudio);
    void ButtonHeroClick(const std::string& codeHero);
    void ButtonSkisClick(const std::string& codeSkis);
    void ButtonCoinHeroClick();
    void ButtonCoinSkisClick();
    void ButtonPlayClick();
    void ButtonGoHomeClick();
    void ButtonRankClick();
    void ChangeAllLanguage();
    void ResetValueOriginHero();
    void ResetValueOriginSkis();

    void FixedUpdate() override;  // builds the lists, one entry a step
    void Update() override;       // the back key

    KD_CALLABLE_TABLE(PageConstructHero) {
        KD_BIND(CallStart);
        KD_BIND(ButtonBuyHeroClick);
        KD_BIND(ButtonBuySkisClick);
        KD_BIND(ButtonHeroClick);
        KD_BIND(ButtonSkisClick);
        KD_BIND(ButtonCoinHeroClick);
        KD_BIND(ButtonCoinSkisClick);
        KD_BIND(ButtonPlayClick);
        KD_BIND(ButtonGoHomeClick);
        KD_BIND(ButtonRankClick);
        KD_BIND(ChangeAllLanguage);
        KD_BIND(ResetValueOriginHero);
        KD_BIND(ResetValueOriginSkis);
    }

private:
    void LoadListHero();
    void LoadListSkis();
    void LoadHeroChoose();
    void LoadSkisChoose();
    void BuildHeroEntry(int i);
    void BuildSkisEntry(int i);
    void ResetButtonList(const engine::Ref<engine::GameObject>& content, const std::string& codeActive);
    void ShowMessageError(bool hero, const std::string& textError);
    void BuyOrChoose(bool hero);
    void PlayAudioHero(const audio::ClipPtr& clip);
    void SetPreviewAngles(engine::Vec3 angles);

    engine::Vec3 previewAngles_{0, 180, 0};
    float turnTime_ = 0;
};
