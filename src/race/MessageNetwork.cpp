#include "race/MessageNetwork.h"

void MessageNetwork::CallStart() {
    comingSoon.Relabel();
}

void MessageNetwork::OnEnable() {
    comingSoon.Relabel();
}

void MessageNetwork::ButtonCloseClick() {
    CloseDialog(gameObject());
}
