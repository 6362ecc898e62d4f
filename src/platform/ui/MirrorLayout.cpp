/*
 * Flips a tree of interface objects left to right in place, by reflecting anchors, pivots, offsets
 * and label alignment. Flipping twice restores the layout, so LayOutForDirection() relies on the
 * caller's flag to know the current state.
 */
#include "platform/ui/MirrorLayout.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace ui {
namespace {

TextAnchor Mirrored(TextAnchor a) {
    switch (a) {
        case TextAnchor::upperLeft:
            return TextAnchor::upperRight;
        case TextAnchor::upperRight:
            return TextAnchor::upperLeft;
        case TextAnchor::middleLeft:
            return TextAnchor::middleRight;
        case TextAnchor::middleRight:
            return TextAnchor::middleLeft;
        case TextAnchor::lowerLeft:
            return TextAnchor::lowerRight;
        case TextAnchor::lowerRight:
            return TextAnchor::lowerLeft;
        default:
            return a;
    }
}

void MirrorChildren(engine::GameObject& go) {
    // A slider's insides stay as they are, because its value is still measured from the left; the
    // slider itself has been moved by its parent's pass.
    if (go.GetComponent<Slider>()) return;
    for (engine::GameObject* child : go.transform().children()) {
        if (RectTransform* rect = child->GetComponent<RectTransform>()) {
            // Saved because the next line overwrites it. Anchors 0.2 to 0.5 become 0.5 to 0.8,
            // still in order.
            const float min = rect->anchorMin.x;
            rect->anchorMin.x = 1 - rect->anchorMax.x;
            rect->anchorMax.x = 1 - min;
            rect->pivot.x = 1 - rect->pivot.x;
            const engine::Vec2 at = rect->anchoredPosition();
            rect->SetAnchoredPosition({-at.x, at.y});
        }
        if (Label* label = child->GetComponent<Label>()) label->alignment = Mirrored(label->alignment);
        MirrorChildren(*child);
    }
}

}  // namespace

void MirrorLayout(engine::GameObject& root) {
    // The root keeps its own rectangle; just its label alignment and its descendants are flipped.
    if (Label* label = root.GetComponent<Label>()) label->alignment = Mirrored(label->alignment);
    MirrorChildren(root);
}

void LayOutForDirection(engine::GameObject& root, bool rightToLeft, bool& mirrored) {
    // The flag must start false for an unflipped layout and stay with that root.
    if (rightToLeft == mirrored) return;
    MirrorLayout(root);
    mirrored = rightToLeft;
}

}  // namespace ui
