// The interface rectangle of an object, laid out on the 480 x 800 reference canvas as the
// usual game-engine rectangles are: anchors in the parent's rectangle (0..1), a pivot, and a
// size added to the anchored span. The anchored position is the object's transform local
// position (x, y), so the animator's position tweens move interface panels too; the transform's
// scale and z rotation scale and turn the rectangle about its pivot.
#pragma once

#include "platform/engine/Behaviour.h"

namespace ui {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // canvas units, origin bottom left, y up
    bool Contains(engine::Vec2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    engine::Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

class RectTransform : public engine::ComponentT<RectTransform> {
public:
    engine::Vec2 anchorMin{0.5f, 0.5f};
    engine::Vec2 anchorMax{0.5f, 0.5f};
    engine::Vec2 pivot{0.5f, 0.5f};
    engine::Vec2 sizeDelta{100, 100};

    engine::Vec2 anchoredPosition() const;
    void SetAnchoredPosition(engine::Vec2 p);
    // The size of the rectangle in its parent (anchored span plus sizeDelta).
    engine::Vec2 size() const;
    void SetSizeWithCurrentAnchors(engine::Vec2 size);
    float width() const { return size().x; }
    float height() const { return size().y; }
    // The rectangle in canvas units, before this object's own scale and rotation.
    Rect CanvasRect() const;
    // Scale of this rectangle and its parents (the transform local scales multiplied).
    engine::Vec2 CanvasScale() const;

    // Anchors both corners at one point (the usual centred panel).
    void SetAnchors(engine::Vec2 min, engine::Vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Fills the parent, inset by the margins.
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
};

// The rectangle of an object, or of the canvas when it has none.
Rect ParentRect(const engine::GameObject& go);
RectTransform* GetRect(const engine::GameObject& go);

}  // namespace ui
