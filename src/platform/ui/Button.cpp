#include "platform/ui/Button.h"

namespace ui {

bool Button::Click() {
    if (!isActiveAndEnabled() || !interactable || !onClick) return false;
    // Copy: the handler may destroy this button (a list row rebuilt by its own click).
    std::function<void()> handler = onClick;
    handler();
    return true;
}

}  // namespace ui
