/*
 * Works out rectangles afresh on each request by climbing the parents to the canvas, with nothing
 * cached, so a change to a parent shows at once in its children. Positions live in the transform;
 * anchors, pivot and size live here.
 */
#include "platform/ui/RectTransform.h"

#include "platform/ui/Canvas.h"

namespace ui {

using engine::Vec2;

RectTransform* GetRect(const engine::GameObject& go) {
    return go.GetComponent<RectTransform>();
}

// Looks one level up only: a parent without a rectangle counts as the canvas, even if something
// above it has one.
Rect ParentRect(const engine::GameObject& go) {
    engine::GameObject* p = go.parent();
    if (p)
        if (RectTransform* r = GetRect(*p)) return r->CanvasRect();
    // The canvas itself, less the strip an overlay keeps at its top.
    const Canvas* canvas = (p ? p : &go)->GetComponent<Canvas>();
    const float top = canvas && canvas->drawsReservedStrip ? 0 : Canvas::reservedTop;
    return {0, 0, Canvas::kReferenceWidth, Canvas::kReferenceHeight - top};
}

Vec2 RectTransform::anchoredPosition() const {
    engine::Vec3 p = transform().localPosition();
    return {p.x, p.y};
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
    engine::Vec3 old = transform().localPosition();
    transform().SetLocalPosition({p.x, p.y, old.z});
}

Vec2 RectTransform::size() const {
    Rect parent = ParentRect(gameObject());
    return {(anchorMax.x - anchorMin.x) * parent.width + sizeDelta.x,
            (anchorMax.y - anchorMin.y) * parent.height + sizeDelta.y};
}

void RectTransform::SetSizeWithCurrentAnchors(Vec2 s) {
    Rect parent = ParentRect(gameObject());
    // The inverse of size(): anchors spanning a 480 wide parent and a wanted width of 400 give
    // -80.
    sizeDelta = {s.x - (anchorMax.x - anchorMin.x) * parent.width,
                 s.y - (anchorMax.y - anchorMin.y) * parent.height};
}

Rect RectTransform::CanvasRect() const {
    Rect parent = ParentRect(gameObject());
    float minX = parent.x + anchorMin.x * parent.width;
    float maxX = parent.x + anchorMax.x * parent.width;
    float minY = parent.y + anchorMin.y * parent.height;
    float maxY = parent.y + anchorMax.y * parent.height;
    Vec2 s{maxX - minX + sizeDelta.x, maxY - minY + sizeDelta.y};
    // The pivot picks the reference point in the anchored span as well as the point of the
    // rectangle placed there. With the default fields, position zero and a 480 x 800 parent at the
    // origin, that is (240, 400), giving a corner at (190, 350).
    Vec2 ref{minX + (maxX - minX) * pivot.x, minY + (maxY - minY) * pivot.y};
    Vec2 p = ref + anchoredPosition();
    return {p.x - s.x * pivot.x, p.y - s.y * pivot.y, s.x, s.y};
}

Vec2 RectTransform::CanvasScale() const {
    engine::Vec3 s = transform().lossyScale();
    return {s.x, s.y};
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    // Margins of 20 left and 10 right take 30 off the width and shift the centre by 5.
    sizeDelta = {-(left + right), -(bottom + top)};
    SetAnchoredPosition({(left - right) * 0.5f, (bottom - top) * 0.5f});
}

}  // namespace ui
