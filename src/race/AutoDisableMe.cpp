/*
 * Polls the image each fixed step; hiding the object ends the polling.
 */
#include "race/AutoDisableMe.h"

#include "platform/ui/Graphic.h"

void AutoDisableMe::FixedUpdate() {
    if (const ui::Image* image = imageCheck.get(); image && image->sprite) gameObject().SetActive(false);
}
