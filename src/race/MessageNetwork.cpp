/*
 * Drives the room browser and the two-player ranking. CallStart starts UpdateRooms, which runs
 * every three seconds, redraws the list and opens the lobby once a requested room is entered. The
 * create and join buttons save the names, ask the service and set waitingForRoom_ for that poll to
 * act on. The ranking is a chain of its own: StartLoadRanking posts the counters,
 * PostDataMultiplayer waits for statusPost and fetches the list, and ShowRanking draws it. Both
 * lists are built by copying a child named "Item".
 */
#include "race/MessageNetwork.h"

#include "core/Modules.h"
#include "core/TextLoading.h"
#include "platform/engine/Animator.h"
#include "platform/engine/RefHelpers.h"
#include "platform/engine/TextScan.h"
#include "platform/engine/World.h"
#include "platform/ui/Graphic.h"
#include "race/ButtonRoom.h"
#include "race/MessageRoom.h"
#include "race/NetworkMagnager.h"
#include "race/RaceScores.h"

using engine::GameObject;

namespace {

const engine::Color kRefused{1, 0, 0, 1};

void StartLoadingDots(const engine::Ref<GameObject>& label) {
    engine::SetShown(label, true);
    if (TextLoading* dots = engine::ComponentOn<TextLoading>(label)) dots->CallStart();
}

// Takes a null object, so the result of FindChild can be passed straight in; a row without that
// child just goes without the text.
void SetLabel(GameObject* go, const std::string& text) {
    if (ui::Label* label = go ? go->GetComponent<ui::Label>() : nullptr) label->text = text;
}

}  // namespace

void MessageNetwork::CallStart() {
    if (ui::InputField* play = inputNamePlay.get()) {
        play->SetText(Modules::namePlayOnline);
        // Kept for ReturnColorPlay, which puts it back after a refused name turned the placeholder
        // red.
        originColorPlay = play->placeholderColor();
    }
    if (ui::InputField* room = inputNameRoom.get()) {
        room->SetText(Modules::nameRoomOnline);
        originColorRoom = room->placeholderColor();
    }
    engine::SetShown(contentFullA, false);
    StartLoadingDots(loadingTextA);
    waitingForRoom_ = false;
    // Reopening would otherwise add a second repeating timer to the one still running.
    CancelInvoke("UpdateRooms");
    InvokeRepeating("UpdateRooms", 0, 3);
}

void MessageNetwork::UpdateRooms() {
    rooms::RoomService* service = NetworkMagnager::service;
    if (!service || !service->IsConnected()) return;
    // The loading text doubles as the flag for the first pass with a connection; until then the
    // content stays hidden.
    if (engine::Shown(loadingTextA)) {
        engine::SetShown(contentFullA, true);
        engine::SetShown(loadingTextA, false);
    }
    if (service->InRoom()) {
        // A room this browser asked for: the lobby takes over from here.
        if (waitingForRoom_) {
            // Cleared at once, because later polls still find the player in the room and would
            // start the lobby again.
            waitingForRoom_ = false;
            if (GameObject* lobby = roomBox.get()) {
                lobby->SetActive(true);
                if (MessageRoom* room = lobby->GetComponent<MessageRoom>()) room->CallStart();
            }
        }
        return;
    }
    GameObject* list = contentListRoom.get();
    if (!list) return;
    GameObject* item = list->FindChild("Item");
    // Counting down keeps the indexes still to visit right, whether or not Destroy removes a child
    // at once. The template is spared, as the new rows are copied from it.
    for (int i = list->transform().childCount() - 1; i >= 0; --i)
        if (GameObject* child = list->transform().GetChild(i); child != item) engine::Destroy(child);
    if (!item) return;
    // Shown while it is copied and hidden again after the loop, so the template itself does not
    // stand in the list as a row.
    item->SetActive(true);
    const std::vector<rooms::RoomInfo>& listed = service->RoomList();
    const std::size_t rows = std::min<std::size_t>(listed.size(), kMaxRows);
    for (std::size_t i = 0; i < rows; ++i) {
        const rooms::RoomInfo& info = listed[i];
        GameObject* row = engine::Instantiate(*item, list);
        row->name = "Row";
        SetLabel(row->FindChild("Member"),
                 std::to_string(int(info.playerCount)) + "/" + std::to_string(int(info.maxPlayers)));
        SetLabel(row->FindChild("Name"), info.name);
        if (ButtonRoom* button = row->GetComponent<ButtonRoom>()) button->nameRoom = info.name;
    }
    item->SetActive(false);
}

// Saves the trimmed name, so one of spaces alone counts as empty, as does a missing input. A
// refusal saves nothing and turns the placeholder red for a second.
bool MessageNetwork::CheckAndSavePlay() {
    ui::InputField* input = inputNamePlay.get();
    const std::string name = input ? std::string(engine::scan::Trim(input->text())) : std::string();
    if (!name.empty()) {
        Modules::namePlayOnline = name;
        Modules::SaveNetworkNamePlay();
        return true;
    }
    if (input) input->SetPlaceholderColor(kRefused);
    Invoke("ReturnColorPlay", 1.0f);
    return false;
}

bool MessageNetwork::CheckAndSaveRoom() {
    ui::InputField* input = inputNameRoom.get();
    const std::string name = input ? std::string(engine::scan::Trim(input->text())) : std::string();
    if (!name.empty()) {
        Modules::nameRoomOnline = name;
        Modules::SaveNetworkNameRoom();
        return true;
    }
    if (input) input->SetPlaceholderColor(kRefused);
    Invoke("ReturnColorRoom", 1.0f);
    return false;
}

void MessageNetwork::ReturnColorPlay() {
    if (ui::InputField* input = inputNamePlay.get()) input->SetPlaceholderColor(originColorPlay);
}

void MessageNetwork::ReturnColorRoom() {
    if (ui::InputField* input = inputNameRoom.get()) input->SetPlaceholderColor(originColorRoom);
}

void MessageNetwork::ButtonCreateRoom() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    // Both checks run before the decision, so two empty names are both marked red on the same tap;
    // joined by && the second would be skipped.
    const bool play = CheckAndSavePlay();
    if (!CheckAndSaveRoom() || !play) return;
    rooms::RoomService* service = NetworkMagnager::service;
    if (NetworkMagnager* manager = engine::ComponentOn<NetworkMagnager>(Modules::networkManager))
        manager->joinFromFindDialog = false;
    // The room is created with the name as it was saved (trimmed), so the list shows what the
    // player sees in the input.
    if (!service || !service->CreateRoom(Modules::nameRoomOnline, 2)) {
        ShowQuickMessage("Room name already exists, please enter another name!", 1.0f);
        return;
    }
    // Set only after the service took the request. The lobby opens at the next UpdateRooms that
    // finds the player in the room, so up to three seconds after entering it.
    waitingForRoom_ = true;
}

void MessageNetwork::ButtonJoinRandom() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    if (!CheckAndSavePlay()) return;
    rooms::RoomService* service = NetworkMagnager::service;
    if (NetworkMagnager* manager = engine::ComponentOn<NetworkMagnager>(Modules::networkManager))
        manager->joinFromFindDialog = false;
    if (!service || !service->JoinRandomRoom()) {
        ShowQuickMessage("No room is found at this time, please create a new room!", 1.0f);
        return;
    }
    waitingForRoom_ = true;
}

// Called by name from ButtonRoom with the name its row was given. That row can be as old as the
// last poll, so the room may have filled or gone by now, and JoinRoom has the last word.
void MessageNetwork::ButtonJoinSelect(const std::string& nameRoom) {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    if (!CheckAndSavePlay()) return;
    rooms::RoomService* service = NetworkMagnager::service;
    if (NetworkMagnager* manager = engine::ComponentOn<NetworkMagnager>(Modules::networkManager))
        manager->joinFromFindDialog = false;
    if (!service || !service->JoinRoom(nameRoom)) {
        ShowQuickMessage("The race was started in this room, please choose another room!", 1.0f);
        return;
    }
    waitingForRoom_ = true;
}

void MessageNetwork::ShowQuickMessage(const std::string& messageInput, float timeHide) {
    // A message shown 0.8 seconds after another would vanish with the first one's timer, 0.2
    // seconds later, instead of after its own full time.
    CancelInvoke("HideQuickMessage");
    engine::SetShown(quickMessageBox, true);
    if (ui::Label* text = textContentMessage.get()) text->text = messageInput;
    Invoke("HideQuickMessage", timeHide);
}

void MessageNetwork::HideQuickMessage() {
    engine::SetShown(quickMessageBox, false);
}

void MessageNetwork::ButtonCloseBox() {
    // Stops the polling, the message timer and the wait for the ranking. The colour timers are
    // left pending, so a red placeholder can still get its colour back.
    CancelInvoke("UpdateRooms");
    CancelInvoke("HideQuickMessage");
    CancelInvoke("PostDataMultiplayer");
    engine::SetShown(quickMessageBox, false);
    if (auto* animator = gameObject().GetComponent<engine::Animator>()) animator->SetTrigger("TriClose");
    Modules::PlayAudioClipFree(Modules::audioButton, false);
}

void MessageNetwork::ButtonNetwork() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    engine::SetShown(panelNetwork, true);
    engine::SetShown(panelRanking, false);
}

void MessageNetwork::ButtonRanking() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    engine::SetShown(panelNetwork, false);
    engine::SetShown(panelRanking, true);
    // The old list stays hidden behind the loading dots until ShowRanking has drawn the new one.
    engine::SetShown(contentFullB, false);
    StartLoadingDots(loadingTextB);
    StartLoadRanking();
}

void MessageNetwork::StartLoadRanking() {
    // Reset before the post, so that even an answer given during the call is not overwritten.
    statusPost = false;
    if (RaceScores* scores = RaceScores::current) {
        // The answer may come when this dialog is gone, so the callback holds a Ref and tests it
        // instead of capturing `this`.
        engine::Ref<MessageNetwork> self(this);
        scores->PostCounters([self](bool posted) {
            if (MessageNetwork* box = self.get()) box->statusPost = posted;
        });
    }
    CancelInvoke("PostDataMultiplayer");
    Invoke("PostDataMultiplayer", 0);
}

void MessageNetwork::PostDataMultiplayer() {
    // Looks again every second until the counters are reported posted, so the list is asked for
    // after the player's own numbers went out.
    if (!statusPost) {
        Invoke("PostDataMultiplayer", 1.0f);
        return;
    }
    RaceScores* scores = RaceScores::current;
    if (!scores) return;
    engine::Ref<MessageNetwork> self(this);
    scores->FetchTwoPlayerList([self](online::RankingList list) {
        if (MessageNetwork* box = self.get()) box->ShowRanking(list);
    });
}

// Replaces all earlier rows with the given entries; an empty list leaves none.
void MessageNetwork::ShowRanking(const online::RankingList& list) {
    GameObject* content = contentFullB.get();
    if (!content) return;
    GameObject* item = content->FindChild("Item");
    for (int i = content->transform().childCount() - 1; i >= 0; --i)
        if (GameObject* child = content->transform().GetChild(i); child != item) engine::Destroy(child);
    if (item) {
        item->SetActive(true);
        for (const online::RankingEntry& entry : list.entries) {
            GameObject* row = engine::Instantiate(*item, content);
            row->name = "Row";
            SetLabel(row->FindChild("Rank"), std::to_string(entry.line + 1));
            SetLabel(row->FindChild("Name"), entry.name);
            SetLabel(row->FindChild("Score"), entry.scoreText);
        }
        item->SetActive(false);
    }
    // The dots give way only now that the rows are complete.
    engine::SetShown(loadingTextB, false);
    content->SetActive(true);
}
