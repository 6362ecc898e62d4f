// The room browser of the two-player race: the player's and the room's names, the lobby's open
// rooms (at most ten rows, refreshed every 3 seconds while connected), and the two-player ranking
// panel from the score server.
#pragma once

#include <string>
#include <vector>

#include "core/SceneTypes.h"
#include "online/RankingList.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/CallByName.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Controls.h"

class MessageNetwork : public engine::BehaviourT<MessageNetwork> {
public:
    static constexpr int kMaxRows = 10;

    engine::Ref<engine::GameObject> contentFullA, loadingTextA;  // the room panel and its loading label
    engine::Ref<engine::GameObject> contentFullB, loadingTextB;  // the ranking panel and its loading label
    engine::Ref<ui::InputField> inputNamePlay, inputNameRoom;
    engine::Ref<engine::GameObject> contentListRoom;  // its child "Item" is the row template
    engine::Ref<engine::GameObject> quickMessageBox;
    engine::Ref<ui::Label> textContentMessage;
    engine::Color originColorPlay, originColorRoom;
    engine::Ref<engine::GameObject> panelNetwork, panelRanking;
    engine::Ref<engine::GameObject> roomBox;  // the room lobby, opened once a room of ours is joined
    engine::Ref<engine::GameObject> panelTopMultiPlayer;
    bool statusPost = false;

    void CallStart();
    void UpdateRooms();
    bool CheckAndSavePlay();
    bool CheckAndSaveRoom();
    void ButtonCreateRoom();
    void ButtonJoinRandom();
    void ButtonJoinSelect(const std::string& nameRoom);
    void ShowQuickMessage(const std::string& messageInput, float timeHide);
    void HideQuickMessage();
    void ReturnColorPlay();
    void ReturnColorRoom();
    void ButtonCloseBox();
    void ButtonNetwork();
    void ButtonRanking();
    void StartLoadRanking();
    void PostDataMultiplayer();

    KD_CALLABLE_TABLE(MessageNetwork) {
        KD_BIND(CallStart);
        KD_BIND(UpdateRooms);
        KD_BIND(ButtonCreateRoom);
        KD_BIND(ButtonJoinRandom);
        KD_BIND(ButtonJoinSelect);
        KD_BIND(HideQuickMessage);
        KD_BIND(ReturnColorPlay);
        KD_BIND(ReturnColorRoom);
        KD_BIND(ButtonCloseBox);
        KD_BIND(ButtonNetwork);
        KD_BIND(ButtonRanking);
        KD_BIND(PostDataMultiplayer);
    }

private:
    void ShowRanking(const online::RankingList& list);
    bool waitingForRoom_ = false;
};
