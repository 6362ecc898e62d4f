// A list entry of the character page: a click tells the page which item to look at (by the
// page operation's name and the entry's code), and the entry shows itself selected or not.
#pragma once

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/ui/Graphic.h"

class ChangeImageClick : public engine::BehaviourT<ChangeImageClick> {
public:
    std::string codeObject;
    ui::SpritePtr spriteFrontButton, spriteOriginButton;
    engine::Color colorFontButton = engine::Color::White(), colorOriginButton = engine::Color::White();

    void ButtonClick(const std::string& nameFunction);
    void OpenImageFront();
    void CloseImageFront();
    bool selected() const { return selected_; }

private:
    void Look(const ui::SpritePtr& sprite, engine::Color color, const char* layer, bool spin);
    bool selected_ = false;
};
