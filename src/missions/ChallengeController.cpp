#include "missions/ChallengeController.h"

// Nothing is fetched yet, so there is never new data to announce.
void ChallengeController::StartShowMessage() {}

void ChallengeController::UpdateLanguage() {
    comingSoon.Relabel();
}

void ChallengeController::ButtonCloseClick() {
    if (engine::GameObject* box = challengeBox.get()) CloseDialog(*box);
}
