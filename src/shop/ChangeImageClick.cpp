/*
 * Passes a list entry's click to the main camera and switches the entry between its two looks.
 * Both go through Look, which depends on the order of the children: the first changes layer, the
 * second starts or stops turning if it has a RotateZModels.
 */
#include "shop/ChangeImageClick.h"

#include "core/Modules.h"
#include "platform/engine/CallByName.h"
#include "shop/RotateZModels.h"

void ChangeImageClick::ButtonClick(const std::string& nameFunction) {
    if (engine::GameObject* camera = Modules::MainCamera())
        camera->SendMessage(nameFunction, engine::CallArg(codeObject));
    // Comes after the message, so the entry ends up selected even if the handler closes entries.
    OpenImageFront();
}

void ChangeImageClick::Look(const ui::SpritePtr& sprite, engine::Color color, const char* layer, bool spin) {
    if (ui::Image* image = gameObject().GetComponent<ui::Image>()) {
        image->sprite = sprite;
        image->color = color;
    }
    const auto& children = gameObject().transform().children();
    if (!children.empty()) Modules::SetLayer(children[0], layer, true);
    if (children.size() > 1)
        if (RotateZModels* rotate = children[1]->GetComponent<RotateZModels>()) {
            if (spin)
                rotate->StartRotate();
            else
                rotate->StopRotate();
        }
}

void ChangeImageClick::OpenImageFront() {
    selected_ = true;
    Look(spriteFrontButton, colorFontButton, "Default", true);
}

void ChangeImageClick::CloseImageFront() {
    selected_ = false;
    Look(spriteOriginButton, colorOriginButton, "Trel-Night", false);
}
