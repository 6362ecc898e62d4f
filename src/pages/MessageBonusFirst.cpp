/*
 * Hides the dialog first, then passes control to the game-over handling.
 */
#include "pages/MessageBonusFirst.h"

#include "core/Modules.h"

void MessageBonusFirst::ButtonCloseBox() {
    gameObject().SetActive(false);
    Modules::HandleGameOver();
}
