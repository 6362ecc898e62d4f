// A label whose backing panel grows with its text: the panel is widthStart wide plus
// widthPerUnit per character, and the label keeps the margin it had to the panel's edges.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/engine/Behaviour.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

class AutoScaleUILabel : public engine::BehaviourT<AutoScaleUILabel> {
public:
    float widthStart = 100;
    float widthPerUnit = 7;
    engine::Ref<ui::RectTransform> background;
    engine::Ref<ui::Label> myText;
    float deltaWidth = 0;  // the panel's width minus the label's, measured before the first frame

    void Start() override;
    void Update() override;

    // Characters, not bytes: "Русский" is 7 wide whatever its UTF-8 length. Mark-up counts
    // as the characters it is written with, as the label's text holds it.
    static std::size_t CountCharacters(std::string_view utf8);
};
