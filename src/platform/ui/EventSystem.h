// Pointer events for the interface: one pointer (mouse or the first finger), hit-tested against
// the active canvases from the top down. The topmost graphic that takes raycasts under the
// pointer receives the press; a button clicks when the press is released over it; behaviours
// that implement PointerHandler (a full-screen touch surface, a list row) get down, drag and up.
#pragma once

#include "platform/engine/GameObject.h"

namespace ui {

// Positions are canvas units, origin at the bottom left, y up.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(engine::Vec2 /*position*/) {}
    virtual void OnPointerDrag(engine::Vec2 /*position*/) {}  // every frame while held, moved or not
    virtual void OnPointerUp(engine::Vec2 /*position*/) {}
};

class EventSystem {
public:
    EventSystem();
    ~EventSystem();
    static EventSystem* Current();

    // From the input layer, in canvas units with the origin at the top left (as screens count).
    void PointerDown(engine::Vec2 topLeftPosition);
    void PointerHeld(engine::Vec2 topLeftPosition);
    void PointerUp(engine::Vec2 topLeftPosition);
    bool pointerIsDown() const { return down_; }

    // The topmost object that takes raycasts at a point (bottom-left canvas units), or null.
    static engine::GameObject* HitTest(engine::Vec2 position);

private:
    engine::Ref<engine::GameObject> pressed_;  // the object under the press
    engine::Ref<engine::GameObject> handlerObject_;
    bool down_ = false;
    EventSystem* previous_ = nullptr;
};

}  // namespace ui
