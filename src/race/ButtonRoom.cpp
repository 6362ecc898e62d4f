/*
 * Passes the row's room name to ButtonJoinSelect, found by name at run time.
 */
#include "race/ButtonRoom.h"

#include "platform/engine/GameObject.h"

void ButtonRoom::ClickButton() {
    if (engine::GameObject* box = networkManagerBox.get()) box->SendMessage("ButtonJoinSelect", nameRoom);
}
