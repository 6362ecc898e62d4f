#include "settings/MessageSetting.h"

void MessageSetting::StartShowMessage() {
    comingSoon.Relabel();
}

void MessageSetting::OnEnable() {
    comingSoon.Relabel();
}

void MessageSetting::ButtonCloseClick() {
    CloseDialog(gameObject());
}
