#include "social/MessageShareFB.h"

void MessageShareFB::StartShowMessage() {
    comingSoon.Relabel();
}

void MessageShareFB::OnEnable() {
    comingSoon.Relabel();
}

void MessageShareFB::ButtonCloseClick() {
    CloseDialog(gameObject());
}
