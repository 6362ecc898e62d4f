// Arranges the active children of an object in a column, a row or a grid (letters of the
// challenge word, shop rows, leaderboard entries, the language list), and can size the object
// to its children so a scroll view knows how far its content reaches.
#pragma once

#include "platform/engine/Behaviour.h"

namespace ui {

enum class LayoutKind { vertical, horizontal, grid };

// A child's own size in a layout, when it differs from its rectangle.
class LayoutElement : public engine::ComponentT<LayoutElement> {
public:
    float preferredWidth = -1;   // < 0: the rectangle's width
    float preferredHeight = -1;  // < 0: the rectangle's height
    bool ignoreLayout = false;
};

class LayoutGroup : public engine::BehaviourT<LayoutGroup> {
public:
    LayoutKind kind = LayoutKind::vertical;
    float spacing = 0;
    float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
    engine::Vec2 cellSize{100, 100};  // grid
    int columns = 0;                  // grid: 0 = as many as fit the width
    bool centreChildren = true;       // across the layout direction
    bool fitContent = false;          // grow the object's own size along the layout direction

    void LateUpdate() override { Arrange(); }
    // Places the children now (the page builders call it after filling a list).
    void Arrange();
};

}  // namespace ui
