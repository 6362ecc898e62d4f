/*
 * One handler deactivates its own object, the other plays the message clip.
 */
#include "pages/DeactiveMessageBox.h"

#include "core/Modules.h"

void DeactiveMessageBox::DeactiveBox() {
    gameObject().SetActive(false);
}

void DeactiveMessageBox::PlayAudioShow() {
    Modules::PlayAudioClipFree(Modules::audioShowMessage, false);
}
