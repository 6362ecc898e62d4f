// The holder of the shared pictures, fonts, sound channels and clips of the main scene. Before
// the first frame it hands them to the shared state and the text tables, so every page finds
// them in the same place.
#pragma once

#include <vector>

#include "core/GameEnums.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Behaviour.h"
#include "platform/ui/Graphic.h"

class ListResourcesGame : public engine::BehaviourT<ListResourcesGame> {
public:
    std::vector<ui::SpritePtr> listIconLang;
    std::vector<const text::Font*> listFontLangA;
    std::vector<const text::Font*> listFontLangB;
    std::vector<ui::SpritePtr> listIconItem;
    std::vector<ui::SpritePtr> listIconBonus;
    std::vector<ListMissionsClass> listMissions;
    std::vector<ListChallengeClass> listChallenge;
    ui::SpritePtr iconHeadStart;
    ui::SpritePtr iconScoreBooster;
    ui::SpritePtr iconAvatarNull;
    engine::Ref<ui::Label> textWaitAMoment;
    std::vector<engine::Ref<audio::AudioSource>> audioSource;

    audio::ClipPtr audioBackgrond, audioRoadBonus, audioButton, audioTapPlay, audioOpenBox, audioSwipeMove,
        audioSwipeUp, audioSwipeDown, audioUpSkis, audioCollider, audioColliderDie, audioSurprise,
        audioShowMessage, audioRocket, audioCable, audioTrapoline, audioBrokenGlass, audioParReborn,
        audioParColSkis, audioBonusText, audioEatBonusBox, audioPoStart, audioPoNear, audioPoFar;

    void Start() override;
};
