// The root of an interface: a 480 x 800 reference canvas scaled to the screen (the smaller of
// the two scale factors, so the whole canvas is always visible; the rest is letterboxed).
#pragma once

#include "platform/engine/Behaviour.h"

namespace ui {

class Canvas : public engine::ComponentT<Canvas> {
public:
    static constexpr float kReferenceWidth = 480;
    static constexpr float kReferenceHeight = 800;
    int sortingOrder = 0;
};

// Fades a panel and everything below it (the dialog animations tween this alpha).
class CanvasGroup : public engine::ComponentT<CanvasGroup> {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

}  // namespace ui
