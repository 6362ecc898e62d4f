// A shop row that opens to show its description while it is pressed and closes when let go:
// its height grows from minHeightItem to maxHeightItem over timeRun fixed steps, the other open
// rows of the list close, and the list holds still meanwhile.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/ui/Controls.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/LayoutGroup.h"

class ButtonDownItem : public engine::BehaviourT<ButtonDownItem>, public ui::PointerHandler {
public:
    engine::Ref<engine::GameObject> listItems;  // its children are the rows of one list
    float minHeightItem = 80;
    float maxHeightItem = 160;
    int timeRun = 10;
    bool statusOpen = false;
    engine::Ref<engine::GameObject> objParent;  // the scroll content
    engine::Ref<ui::ScrollRect> myScrollrect;   // optional
    float pointWorld = -1;
    float originElas = 0.1f, originDeceler = 0.135f;
    engine::Ref<ui::LayoutElement> layoutEdit;  // the row's layout element, two levels up
    float stepRun = 8;
    bool mesRun = false;
    int runTime = 0;
    int typeRun = 1;  // 1 opening, -1 closing
    bool pullUp = false;

    void Start() override;
    void FixedUpdate() override;
    void ButtonDown();
    void OnPointerDown(engine::Vec2 p) override;
    void OnPointerUp(engine::Vec2) override { ButtonUp(); }
    void ButtonUp();
    void ButtonClick();
    // Closes the row when it is open and still.
    void StartClose();

private:
    void Begin(int direction);
    float pointerY_ = 0;
};
