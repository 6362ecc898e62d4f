/*
 * Publishes the scene's pictures, fonts, sound channels and clips through static fields of
 * AllLanguages and Modules, then fills the waiting label and sets the frame timing. Code that
 * reads those fields, such as Modules::PlayAudioClipFree, finds nothing from this holder until
 * Start has run.
 */
#include "core/ListResourcesGame.h"

#include "core/Modules.h"
#include "localization/AllLanguages.h"
#include "platform/engine/Time.h"

void ListResourcesGame::Start() {
    AllLanguages::listIconLang = listIconLang;
    AllLanguages::listFontLangA = listFontLangA;
    AllLanguages::listFontLangB = listFontLangB;

    // Assigning a vector copies it, so later changes to this object's lists do not reach Modules.
    Modules::listIconItem = listIconItem;
    Modules::listIconBonus = listIconBonus;
    Modules::listMissions = listMissions;
    Modules::listChallenge = listChallenge;
    Modules::iconHeadStart = iconHeadStart;
    Modules::iconScoreBooster = iconScoreBooster;
    Modules::iconAvatarNull = iconAvatarNull;
    // PlayAudioClipFree takes the first idle channel in this order; with no channels, or a null
    // clip, it stays silent.
    Modules::audioSource = audioSource;
    Modules::audioBackgrond = audioBackgrond;
    Modules::audioRoadBonus = audioRoadBonus;
    Modules::audioButton = audioButton;
    Modules::audioTapPlay = audioTapPlay;
    Modules::audioOpenBox = audioOpenBox;
    Modules::audioSwipeMove = audioSwipeMove;
    Modules::audioSwipeUp = audioSwipeUp;
    Modules::audioSwipeDown = audioSwipeDown;
    Modules::audioUpSkis = audioUpSkis;
    Modules::audioCollider = audioCollider;
    Modules::audioColliderDie = audioColliderDie;
    Modules::audioSurprise = audioSurprise;
    Modules::audioShowMessage = audioShowMessage;
    Modules::audioRocket = audioRocket;
    Modules::audioCable = audioCable;
    Modules::audioTrapoline = audioTrapoline;
    Modules::audioBrokenGlass = audioBrokenGlass;
    Modules::audioParReborn = audioParReborn;
    Modules::audioParColSkis = audioParColSkis;
    Modules::audioBonusText = audioBonusText;
    Modules::audioEatBonusBox = audioEatBonusBox;
    Modules::audioPoStart = audioPoStart;
    Modules::audioPoNear = audioPoNear;
    Modules::audioPoFar = audioPoFar;

    if (textWaitAMoment) {
        // LoadDataGame loads the saved record in Awake; before that the index is still its
        // starting 0.
        std::size_t lang = std::size_t(Modules::indexLanguage);
        // A language past the end of the font list keeps the label's present font.
        if (lang < listFontLangB.size()) textWaitAMoment->font = listFontLangB[lang];
        textWaitAMoment->text = AllLanguages::menuWaitMoment[lang];
    }
    engine::Time::targetFrameRate = 60;
    engine::Time::vSyncCount = 0;
}
