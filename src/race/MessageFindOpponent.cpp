#include "race/MessageFindOpponent.h"

void MessageFindOpponent::CallStart() {
    comingSoon.Relabel();
}

void MessageFindOpponent::OnEnable() {
    comingSoon.Relabel();
}

void MessageFindOpponent::ButtonCloseClick() {
    CloseDialog(gameObject());
}
