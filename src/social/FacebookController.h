// The social network: login, the friends' scores, invitations and shares. Until it is built the
// player is never logged in, so the game goes on with the country board's rivals.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/CallByName.h"

class FacebookController : public engine::BehaviourT<FacebookController> {
public:
    void FBlogin();

    KD_CALLABLE_TABLE(FacebookController) { KD_BIND(FBlogin); }
};
