// The interface's input controls: a slider (the settings dialog's sensitivity), a text input
// field (room and player names) and a scroll view (shop, characters, leaderboards).
#pragma once

#include <functional>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"

namespace ui {

class Slider : public engine::BehaviourT<Slider>, public PointerHandler {
public:
    float minValue = 0, maxValue = 1;
    std::function<void(float)> onValueChanged;
    engine::Ref<Image> fill;                 // filled horizontally to the value
    engine::Ref<engine::GameObject> handle;  // moved along the slider
    bool interactable = true;

    float value() const { return value_; }
    // Sets the value (clamped); the callback runs when it changes, as a player's drag does.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);

    void OnPointerDown(engine::Vec2 p) override { DragTo(p); }
    void OnPointerDrag(engine::Vec2 p) override { DragTo(p); }

private:
    void DragTo(engine::Vec2 p);
    void Show();
    float value_ = 0;
};

class InputField : public engine::BehaviourT<InputField>, public PointerHandler {
public:
    engine::Ref<Label> textComponent;
    engine::Ref<Label> placeholder;
    std::size_t characterLimit = 24;
    std::function<void(const std::string&)> onEndEdit;

    const std::string& text() const { return text_; }
    void SetText(std::string value);
    bool focused() const { return focused_ == this; }
    engine::Color placeholderColor() const;
    void SetPlaceholderColor(engine::Color c);

    void OnPointerDown(engine::Vec2) override;
    // Keyboard, from the input layer, to whichever field has the focus.
    static void TypeText(std::string_view utf8);
    static void Backspace();
    static void Submit();
    static bool AnyFocused() { return focused_ != nullptr; }
    void OnDisable() override;

private:
    void Show();
    std::string text_;
    static inline InputField* focused_ = nullptr;
};

class ScrollRect : public engine::BehaviourT<ScrollRect>, public PointerHandler {
public:
    engine::Ref<engine::GameObject> content;
    bool horizontal = false;
    bool vertical = true;
    float elasticity = 0.1f;          // seconds to spring back past an edge
    float decelerationRate = 0.135f;  // velocity left after one second of coasting
    engine::Vec2 velocity;

    void OnPointerDown(engine::Vec2 p) override;
    void OnPointerDrag(engine::Vec2 p) override;
    void OnPointerUp(engine::Vec2 p) override;
    void Update() override;

    // The content's anchored position (the character page reads and sets x).
    engine::Vec2 contentPosition() const;
    void SetContentPosition(engine::Vec2 p);

private:
    engine::Vec2 Overshoot(engine::Vec2 pos) const;
    bool dragging_ = false;
    engine::Vec2 last_;
    engine::Vec2 springVelocity_;
};

}  // namespace ui
