/*
 * Switches a button's usability and colours together, with Enable and Disable both going through
 * Apply. Each part is looked up and skipped if absent, so the text and icon, which share one
 * colour, can be left unset.
 */
#include "core/ButtonStatus.h"

#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"

void ButtonStatus::Enable() {
    Apply(true);
}

void ButtonStatus::Disable() {
    Apply(false);
}

void ButtonStatus::Apply(bool usable) {
    if (ui::Button* button = gameObject().GetComponent<ui::Button>()) button->interactable = usable;
    if (ui::Image* background = myBackground.get())
        background->color = usable ? enableColorBackground : disableColorBackground;
    const engine::Color& ink = usable ? enableColorText : disableColorText;
    if (ui::Label* text = myText.get()) text->color = ink;
    if (ui::Image* icon = myIcon.get()) icon->color = ink;
}
