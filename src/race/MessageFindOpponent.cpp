/*
 * Runs the quick match as a chain of one-second timers. CallStart connects if needed and enters
 * CheckRooms, which asks for a random room and calls itself again until two players are in.
 * RunCountTime then takes over and ends in the manager's StartGame. OnJoinRandomFailed makes a
 * room instead, which the same CheckRooms loop then finds. CancelInvoke breaks the chain at
 * whatever step it has reached.
 */
#include "race/MessageFindOpponent.h"

#include <string>

#include "core/Modules.h"
#include "localization/AllLanguages.h"
#include "platform/engine/Animator.h"
#include "platform/engine/RefHelpers.h"
#include "platform/ui/Graphic.h"
#include "race/MessageNetwork.h"
#include "race/NetworkMagnager.h"

namespace {

NetworkMagnager* Manager() {
    return engine::ComponentOn<NetworkMagnager>(Modules::networkManager);
}

}  // namespace

void MessageFindOpponent::CallStart() {
    // A countdown of an earlier opening must not run on into this one.
    CancelInvoke();
    rooms::RoomService* service = NetworkMagnager::service;
    // A connection that is up or being made is kept.
    if (service && service->state() == rooms::ConnectionState::disconnected)
        service->Connect(NetworkMagnager::serviceSettings, NetworkMagnager::kGameVersion,
                         Modules::namePlayOnline);
    // Cleared before UpdateAvatarEnemy, or the previous opponent's picture would show until a new
    // one arrives.
    Modules::fbEnemyAvatar = nullptr;
    if (ui::Image* mine = myAvatar.get())
        mine->sprite = Modules::fbMyAvatar ? Modules::fbMyAvatar : Modules::iconAvatarNull;
    UpdateAvatarEnemy();
    if (ui::Label* title = textTitle.get()) {
        const auto& fonts = AllLanguages::listFontLangA;
        const int lang = Modules::indexLanguage;
        if (lang >= 0 && lang < int(fonts.size()) && fonts[std::size_t(lang)])
            title->font = fonts[std::size_t(lang)];
        title->text = AllLanguages::menuFindOpponents[lang];
    }
    engine::SetShown(iconLoading, true);
    if (ui::Label* label = numLoading.get()) label->gameObject().SetActive(false);
    randomRoom = false;
    isClose = false;
    countTime = 3;
    CheckRooms();
}

void MessageFindOpponent::CheckRooms() {
    rooms::RoomService* service = NetworkMagnager::service;
    if (!service || !service->InRoom()) {
        // randomRoom lets one request through per opening; without it each pass in the lobby would
        // ask again while the first answer is still due.
        if (service && service->InLobby() && !randomRoom) {
            if (NetworkMagnager* manager = Manager()) manager->joinFromFindDialog = true;
            service->JoinRandomRoom();
            randomRoom = true;
        }
        Invoke("CheckRooms", 1.0f);
        return;
    }
    if (service->PlayerCount() != 2) {
        Invoke("CheckRooms", 1.0f);
        return;
    }
    if (NetworkMagnager* manager = Manager()) manager->SyncAvatar();
    engine::SetShown(iconLoading, false);
    if (ui::Label* label = numLoading.get()) {
        label->gameObject().SetActive(true);
        label->text = std::to_string(countTime);
    }
    Invoke("RunCountTime", 1.0f);
}

void MessageFindOpponent::OnJoinRandomFailed() {
    // The failure can arrive after the dialog was closed; a room made then would have nobody
    // waiting in it.
    if (isClose) return;
    rooms::RoomService* service = NetworkMagnager::service;
    if (!service) return;
    if (NetworkMagnager* manager = Manager()) manager->joinFromFindDialog = true;
    service->CreateRoom("", 2);
}

// CheckRooms shows 3 and starts the first timer; the calls here show 2, 1 and 0, and the game
// starts at 0, three seconds after the room was found full.
void MessageFindOpponent::RunCountTime() {
    --countTime;
    if (ui::Label* label = numLoading.get()) label->text = std::to_string(countTime);
    if (countTime >= 1) {
        Invoke("RunCountTime", 1.0f);
        return;
    }
    CancelInvoke();
    if (NetworkMagnager* manager = Manager()) manager->StartGame();
}

void MessageFindOpponent::UpdateAvatarEnemy() {
    if (ui::Image* enemy = enemyAvatar.get())
        enemy->sprite = Modules::fbEnemyAvatar ? Modules::fbEnemyAvatar : Modules::iconAvatarNull;
}

void MessageFindOpponent::ButtonCloseBox() {
    CancelInvoke();
    if (auto* animator = gameObject().GetComponent<engine::Animator>()) animator->SetTrigger("TriClose");
    rooms::RoomService* service = NetworkMagnager::service;
    if (service && service->InRoom())
        if (NetworkMagnager* manager = Manager()) manager->CancelRoom();
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    isClose = true;
}

void MessageFindOpponent::ButtonRoomsClick() {
    // The quick match goes first: while the service is still in a room,
    // MessageNetwork::UpdateRooms leaves its list alone.
    ButtonCloseBox();
    engine::GameObject* box = networkBox.get();
    if (!box) return;
    box->SetActive(true);
    if (MessageNetwork* browser = box->GetComponent<MessageNetwork>()) browser->CallStart();
    if (auto* animator = box->GetComponent<engine::Animator>()) animator->SetTrigger("TriOpen");
}
