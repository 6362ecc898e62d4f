/*
 * Moves a row's height open or closed in fixed steps. Presses and clicks only start a run through
 * Begin; FixedUpdate does the moving and, on the tick after the last step, sets the exact end
 * height and statusOpen. mesRun marks a run in progress, and requests that arrive meanwhile are
 * ignored. The scroll settings belong to the opening: ButtonDown zeroes them and the end of that
 * run restores them.
 */
#include "shop/ButtonDownItem.h"

#include <vector>

#include "core/Modules.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

void ButtonDownItem::Start() {
    if (ui::ScrollRect* scroll = myScrollrect.get()) {
        // Saved before the first press, since the end of an opening writes these values back.
        originElas = scroll->elasticity;
        originDeceler = scroll->decelerationRate;
    }
    if (!layoutEdit) {
        engine::GameObject* up = gameObject().parent();
        up = up ? up->parent() : nullptr;
        if (up) layoutEdit = up->GetComponent<ui::LayoutElement>();
    }
    // From 80 to 160 in 10 steps gives 8 a step. With timeRun at 0 no step is taken and the first
    // tick of a run sets the end height.
    stepRun = timeRun > 0 ? (maxHeightItem - minHeightItem) / float(timeRun) : 0;
}

void ButtonDownItem::Begin(int direction) {
    typeRun = direction;
    runTime = 0;
    mesRun = true;
}

void ButtonDownItem::OnPointerDown(engine::Vec2 p) {
    // Stored first, because ButtonDown works out pullUp from it.
    pointerY_ = p.y;
    ButtonDown();
}

void ButtonDownItem::ButtonDown() {
    if (mesRun) return;
    Begin(1);
    if (ui::ScrollRect* scroll = myScrollrect.get()) {
        scroll->elasticity = 0;
        scroll->decelerationRate = 0;
    }
    // The pointer's height on the reference canvas: a row pressed low on the screen pulls the
    // list up as it opens, so it does not open out of sight.
    pullUp = pointerY_ * Modules::KTCScenes.y / ui::Canvas::kReferenceHeight < pointWorld;
    if (engine::GameObject* list = listItems.get())
        for (engine::GameObject* row : list->transform().children()) {
            // Rows are recognised by these child names; one without them is passed over.
            engine::GameObject* elements = row->FindChild("AllElements");
            engine::GameObject* button = elements ? elements->FindChild("ButDown") : nullptr;
            ButtonDownItem* other = button ? button->GetComponent<ButtonDownItem>() : nullptr;
            if (other && other != this) other->StartClose();
        }
}

void ButtonDownItem::StartClose() {
    if (statusOpen && !mesRun) Begin(-1);
}

void ButtonDownItem::ButtonUp() {
    if (!mesRun) Begin(-1);
}

void ButtonDownItem::ButtonClick() {
    if (statusOpen && !mesRun) Begin(-1);
}

void ButtonDownItem::FixedUpdate() {
    if (!mesRun) return;
    ui::LayoutElement* layout = layoutEdit.get();
    if (runTime < timeRun) {
        const float change = float(typeRun) * stepRun;
        // A negative preferred height counts as not set, so the first step starts from
        // minHeightItem: with the default sizes it gives 88.
        if (layout)
            layout->preferredHeight =
                (layout->preferredHeight < 0 ? minHeightItem : layout->preferredHeight) + change;
        // statusOpen stays false until the opening ends, so a closing row does not move the
        // content. The shift matches the growth of the row, 80 in all with the default sizes.
        if (!statusOpen && pullUp)
            if (engine::GameObject* content = objParent.get())
                if (ui::RectTransform* rect = ui::GetRect(*content))
                    rect->SetAnchoredPosition(rect->anchoredPosition() + engine::Vec2{0, change});
        ++runTime;
        return;
    }
    mesRun = false;
    pullUp = false;
    if (typeRun > 0) {
        // Set outright, so rounding in the steps does not add up over many openings.
        if (layout) layout->preferredHeight = maxHeightItem;
        statusOpen = true;
        if (ui::ScrollRect* scroll = myScrollrect.get()) {
            scroll->elasticity = originElas;
            scroll->decelerationRate = originDeceler;
        }
    } else {
        if (layout) layout->preferredHeight = minHeightItem;
        statusOpen = false;
    }
}
