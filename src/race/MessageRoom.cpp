/*
 * Polls the shared room service and player name list, and redraws the lobby from them on each
 * tick. CallStart puts up the waiting state and starts the timer; UpdateStatus then switches
 * between one and two players, and stops the timer once the room is gone. The buttons pass their
 * requests to the network manager.
 */
#include "race/MessageRoom.h"

#include "core/Modules.h"
#include "platform/engine/Animator.h"
#include "platform/engine/RefHelpers.h"
#include "platform/ui/Graphic.h"
#include "race/NetworkMagnager.h"

namespace {

NetworkMagnager* Manager() {
    return engine::ComponentOn<NetworkMagnager>(Modules::networkManager);
}

std::string RoomName() {
    return NetworkMagnager::service ? NetworkMagnager::service->RoomName() : std::string();
}

}  // namespace

void MessageRoom::CallStart() {
    ResetDefault();
    // Nothing tells the lobby that the room changed, so it looks twice a second while it is open.
    CancelInvoke("UpdateStatus");
    // Cancelling first keeps a reopened lobby from running two timers.
    InvokeRepeating("UpdateStatus", 0.5f, 0.5f);
}

void MessageRoom::SetButtons(bool enabled) {
    for (const engine::Ref<ui::Button>& b : {butKick, butStart})
        if (ui::Button* button = b.get()) {
            button->interactable = enabled;
            if (auto* image = button->gameObject().GetComponent<ui::Image>())
                image->color.a = enabled ? 1.0f : 0.45f;
        }
}

void MessageRoom::ResetDefault() {
    if (ui::Label* title = textTitleMessage.get()) title->text = RoomName() + " (1/2)";
    if (ui::Label* name = nameCompetitor.get()) name->text = "COMPETITOR";
    SetButtons(false);
}

void MessageRoom::UpdateStatus() {
    rooms::RoomService* service = NetworkMagnager::service;
    // Out of the room (left, kicked, the race began): the lobby has nothing more to show.
    if (!service || !service->InRoom()) {
        CancelInvoke("UpdateStatus");
        gameObject().SetActive(false);
        return;
    }
    // Fewer than two names means the competitor has not been announced yet, so kick and start stay
    // disabled.
    if (Modules::listNamePlayer.size() <= 1) {
        ResetDefault();
        return;
    }
    if (ui::Label* title = textTitleMessage.get()) title->text = RoomName() + " (2/2)";
    const bool master = service->IsMaster();
    // The room creator's name is entry 0 and the joiner's is appended after it, so each side shows
    // the other's.
    if (ui::Label* name = nameCompetitor.get())
        name->text = master ? Modules::listNamePlayer[1] : Modules::listNamePlayer[0];
    SetButtons(master);
}

void MessageRoom::ButtonKick() {
    if (NetworkMagnager* manager = Manager()) manager->KickPlayer();
    Modules::PlayAudioClipFree(Modules::audioButton, false);
}

void MessageRoom::ButtonStart() {
    if (NetworkMagnager* manager = Manager()) manager->StartGame();
}

void MessageRoom::ButtonClose() {
    if (NetworkMagnager* manager = Manager()) manager->CancelRoom();
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    // Stopped before the close trigger, since a later tick would find the room left and deactivate
    // the object at once.
    CancelInvoke("UpdateStatus");
    if (auto* animator = gameObject().GetComponent<engine::Animator>()) animator->SetTrigger("TriClose");
}
