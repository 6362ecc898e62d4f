// The rival loader on the resource holder: at every run reset it fills the rival stack
// (Modules::fbNameEnemy, fbHighScore, fbAvatarEnemy) from the country board, the players at or
// above the best score in the server's order, or from the friends' scores of the social
// network when the player chose friends as rivals.
#pragma once

#include "core/Seams.h"
#include "online/SocialScores.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/CallByName.h"
#include "platform/engine/Routine.h"

class LoadListEnemy : public engine::BehaviourT<LoadListEnemy>, public RivalListLoader {
public:
    SocialScores* fbController = nullptr;  // found on first use
    bool statusPost = false;               // the score post has ended well, or was not needed

    // Virtual so the run lifecycle can be tried on a stand-in.
    void CallStart() override;
    void PostScoreWorld();
    void PostScoreFBNew();
    void GetScoreFBNew();

    engine::Routine PostScore();
    engine::Routine GetScoreCountry();

    KD_CALLABLE_TABLE(LoadListEnemy) {
        KD_BIND(CallStart);
        KD_BIND(PostScoreWorld);
        KD_BIND(PostScoreFBNew);
        KD_BIND(GetScoreFBNew);
    }
};
