/*
 * Places children one after another by fixing their anchors and pivots to the top-left corner and
 * setting position and size. Arrange() runs every LateUpdate, so positions set by hand on arranged
 * children do not last. The running offset that places the children also gives the group's own
 * size when it fits its content.
 */
#include "platform/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectTransform.h"

namespace ui {

namespace {
engine::Vec2 PreferredSize(engine::GameObject& child, RectTransform& rt) {
    engine::Vec2 s = rt.size();
    if (auto* e = child.GetComponent<LayoutElement>()) {
        // Zero is a real size here; a negative value leaves the rectangle's own.
        if (e->preferredWidth >= 0) s.x = e->preferredWidth;
        if (e->preferredHeight >= 0) s.y = e->preferredHeight;
    }
    return s;
}
}  // namespace

void LayoutGroup::Arrange() {
    RectTransform* self = GetRect(gameObject());
    if (!self) return;
    float width = self->width();
    float height = self->height();
    float along = kind == LayoutKind::vertical ? paddingTop : paddingLeft;
    int index = 0;
    float rowHeight = 0;
    // The last column has no spacing after it, so one spacing is added before dividing: width 480,
    // side paddings 10, cells 100 and spacing 10 give 470 / 110, or 4 columns. The minimum of 1
    // keeps the division by perRow valid.
    int perRow = columns > 0 ? columns
                             : std::max(1, int(std::floor((width - paddingLeft - paddingRight + spacing) /
                                                          (cellSize.x + spacing))));
    for (engine::GameObject* child : transform().children()) {
        // Skipped children do not advance the index, so they leave no gap.
        if (!child->activeSelf()) continue;
        RectTransform* rt = GetRect(*child);
        if (!rt) continue;
        if (auto* e = child->GetComponent<LayoutElement>(); e && e->ignoreLayout) continue;
        // Children are placed from the parent's top-left corner.
        rt->anchorMin = rt->anchorMax = {0, 1};
        rt->pivot = {0, 1};
        if (kind == LayoutKind::grid) {
            rt->sizeDelta = cellSize;
            int col = index % perRow, row = index / perRow;
            float x = paddingLeft + float(col) * (cellSize.x + spacing);
            float y = paddingTop + float(row) * (cellSize.y + spacing);
            // Offsets count downwards while y points up, hence the minus sign.
            rt->SetAnchoredPosition({x, -y});
            rowHeight = y + cellSize.y;
        } else {
            engine::Vec2 s = PreferredSize(*child, *rt);
            rt->sizeDelta = s;
            if (kind == LayoutKind::vertical) {
                float x = centreChildren ? (width - s.x) * 0.5f : paddingLeft;
                rt->SetAnchoredPosition({x, -along});
                along += s.y + spacing;
            } else {
                float y = centreChildren ? (height - s.y) * 0.5f : paddingTop;
                rt->SetAnchoredPosition({along, -y});
                along += s.x + spacing;
            }
        }
        ++index;
    }
    if (!fitContent) return;
    if (kind == LayoutKind::grid) {
        self->SetSizeWithCurrentAnchors({width, rowHeight + paddingBottom});
    } else if (kind == LayoutKind::vertical) {
        // The loop leaves one spacing after the last child, which is taken off here. Three
        // children of 50 with spacing 10 and paddings 5 end at 185, giving a height of 180.
        self->SetSizeWithCurrentAnchors({width, along - (index ? spacing : 0) + paddingBottom});
    } else {
        self->SetSizeWithCurrentAnchors({along - (index ? spacing : 0) + paddingRight, height});
    }
}

}  // namespace ui
