// A clickable interface element: a click handler (bound by the page builder, possibly with an
// argument captured), and an interactable flag. The press tint darkens the target graphic.
#pragma once

#include <functional>

#include "platform/engine/Behaviour.h"
#include "platform/ui/Graphic.h"

namespace ui {

class Button : public engine::BehaviourT<Button> {
public:
    std::function<void()> onClick;
    bool interactable = true;
    engine::Ref<Graphic> targetGraphic;
    engine::Color normalColor = engine::Color::White();
    engine::Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    engine::Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    bool pressed = false;

    // What a tap on the button does: nothing unless active, enabled and interactable.
    bool Click();
};

}  // namespace ui
