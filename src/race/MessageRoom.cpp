#include "race/MessageRoom.h"

void MessageRoom::UpdateStatus() {
    comingSoon.Relabel();
}

void MessageRoom::OnEnable() {
    comingSoon.Relabel();
}

void MessageRoom::ButtonCloseClick() {
    CloseDialog(gameObject());
}
