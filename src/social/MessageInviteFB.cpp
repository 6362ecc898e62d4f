#include "social/MessageInviteFB.h"

void MessageInviteFB::StartShowMessage() {
    comingSoon.Relabel();
}

void MessageInviteFB::OnEnable() {
    comingSoon.Relabel();
}

void MessageInviteFB::ButtonCloseClick() {
    CloseDialog(gameObject());
}
