#include "missions/MissionsController.h"

// Nothing is fetched yet, so there is never new data to announce.
void MissionsController::StartShowMessage() {}

void MissionsController::UpdateLanguage() {
    comingSoon.Relabel();
}

void MissionsController::ButtonCloseClick() {
    if (engine::GameObject* box = missionsBox.get()) CloseDialog(*box);
}
