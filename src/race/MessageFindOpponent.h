// The find-opponent dialog of the two-player race, opened from the menu: a quick match into any
// open room (or a new one to wait in), the two players' pictures, and the 3-second countdown
// once the room is full, after which both runs start together.
#pragma once

#include "core/SceneTypes.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/CallByName.h"
#include "platform/engine/Ref.h"

class MessageFindOpponent : public engine::BehaviourT<MessageFindOpponent> {
public:
    engine::Ref<ui::Image> myAvatar, enemyAvatar;
    engine::Ref<engine::GameObject> iconLoading;
    engine::Ref<ui::Label> numLoading;
    engine::Ref<ui::Label> textTitle;
    engine::Ref<engine::GameObject> networkBox;  // the room browser
    bool randomRoom = false;
    int countTime = 3;
    bool isClose = false;

    void CallStart();
    void CheckRooms();
    void RunCountTime();
    void UpdateAvatarEnemy();
    void ButtonCloseBox();
    // From the quick match to the room browser: the quick match is given up (its room left), and
    // the browser lists the rooms of the same connection.
    void ButtonRoomsClick();
    // No open room was free: this device makes one and waits in it.
    void OnJoinRandomFailed();

    KD_CALLABLE_TABLE(MessageFindOpponent) {
        KD_BIND(CallStart);
        KD_BIND(CheckRooms);
        KD_BIND(RunCountTime);
        KD_BIND(ButtonCloseBox);
        KD_BIND(ButtonRoomsClick);
    }
};
