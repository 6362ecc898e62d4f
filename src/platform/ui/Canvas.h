// The root of an interface: a 480 x 800 reference canvas scaled to the screen (the smaller of
// the two scale factors, so the whole canvas is always visible; the rest is letterboxed).
#pragma once

#include <utility>
#include <vector>

#include "platform/engine/Behaviour.h"

namespace ui {

class Canvas : public engine::ComponentT<Canvas> {
public:
    static constexpr float kReferenceWidth = 480;
    static constexpr float kReferenceHeight = 800;
    int sortingOrder = 0;
    // This canvas draws the overlay that keeps the strip (the ads' own canvas): it keeps the
    // whole reference rectangle.
    bool drawsReservedStrip = false;

    // A strip along the top of the canvas that an overlay drawn above the game (the banner)
    // keeps for itself, in canvas units; every other canvas lays out in the rest, so nothing
    // anchored to the top lies under the overlay.
    static inline float reservedTop = 0;
};

// The active roots that carry a canvas, in drawing order: by sorting order, and in the order the
// roots were made within one. `out` is the caller's to keep, so a steady frame allocates nothing.
using CanvasRoots = std::vector<std::pair<int, engine::GameObject*>>;
void CanvasRootsInDrawingOrder(CanvasRoots& out);

// Fades a panel and everything below it (the dialog animations tween this alpha).
class CanvasGroup : public engine::ComponentT<CanvasGroup> {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

}  // namespace ui
