/*
 * Routes a single pointer to the interface. A press is hit-tested once, and the object found
 * decides both which button may click and which handler gets the drag and release, wherever the
 * pointer moves afterwards. The two searches are independent, so a button inside a scroll view can
 * click while the view also receives the same press. On release a second hit test decides whether
 * the click counts.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <vector>

#include "platform/engine/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiRenderer.h"

namespace ui {

using engine::GameObject;
using engine::Vec2;

namespace {
EventSystem* g_current = nullptr;

Vec2 FromTopLeft(Vec2 p) {
    // A point 100 below the top becomes y = 700 on the 800-unit canvas.
    return {p.x, Canvas::kReferenceHeight - p.y};
}

bool TakesRaycasts(const GameObject& go) {
    for (const auto& c : go.components())
        if (auto* g = dynamic_cast<const Graphic*>(c.get());
            g && !g->IsDestroyed() && g->enabled() && g->raycastTarget)
            return true;
    return false;
}

bool ContainsPoint(const GameObject& go, Vec2 p) {
    RectTransform* rt = GetRect(go);
    if (!rt) return false;
    Rect r = rt->CanvasRect();
    // Undo the rectangle's own and its parents' scale and turn.
    Vec2 local = CanvasMatrix(go).Inverse()(p);
    return r.Contains(local);
}

// Searches depth first, last child to first and children before their parent, so the object in
// front wins.
GameObject* Hit(GameObject& go, Vec2 p) {
    if (!go.activeInHierarchy()) return nullptr;
    // The whole branch is passed over, which lets a press reach what lies behind a faded-out
    // panel.
    if (CanvasGroup* g = go.GetComponent<CanvasGroup>(); g && (!g->blocksRaycasts || g->alpha <= 0))
        return nullptr;
    const auto& children = go.transform().children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (GameObject* h = Hit(**it, p)) return h;
    if (TakesRaycasts(go) && ContainsPoint(go, p)) return &go;
    return nullptr;
}

// Starts at the object itself and takes the nearest match, so pressing an image inside a button
// finds the button. A null start gives null.
template <class T>
T* InAncestors(GameObject* go) {
    for (; go; go = go->parent())
        for (const auto& c : go->components())
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) return t;
    return nullptr;
}

PointerHandler* HandlerIn(GameObject* go) {
    for (; go; go = go->parent())
        for (const auto& c : go->components()) {
            if (c->IsDestroyed()) continue;
            auto* b = dynamic_cast<engine::Behaviour*>(c.get());
            // PointerHandler is not an engine component type, so the cast goes across from the
            // component. Disabled handlers are passed over and the search continues upwards.
            if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && b && b->isActiveAndEnabled()) return h;
        }
    return nullptr;
}
}  // namespace

EventSystem::EventSystem() : previous_(g_current) {
    g_current = this;
}

EventSystem::~EventSystem() {
    // Instances nest like a stack, so they must be destroyed in reverse order of creation.
    g_current = previous_;
}

EventSystem* EventSystem::Current() {
    return g_current;
}

GameObject* EventSystem::HitTest(Vec2 p) {
    // Kept between presses: a press in a run must not allocate. Main thread only, never nested.
    static CanvasRoots canvases;
    CanvasRootsInDrawingOrder(canvases);
    // What draws last is on top: try it first.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        if (GameObject* h = Hit(*it->second, p)) return h;
    return nullptr;
}

void EventSystem::PointerDown(Vec2 topLeft) {
    Vec2 p = FromTopLeft(topLeft);
    down_ = true;
    GameObject* hit = HitTest(p);
    pressed_ = hit;
    handlerObject_ = nullptr;
    if (Button* b = InAncestors<Button>(hit); b && b->interactable && b->isActiveAndEnabled())
        b->pressed = true;
    if (PointerHandler* h = HandlerIn(hit)) {
        // The object is remembered, not the handler, and HandlerIn() searches again from it on
        // each later event. If the handler has been disabled meanwhile, an enabled one further up
        // takes over.
        handlerObject_ = &dynamic_cast<engine::Component*>(h)->gameObject();
        h->OnPointerDown(p);
    }
}

void EventSystem::PointerHeld(Vec2 topLeft) {
    if (!down_) return;
    if (GameObject* go = handlerObject_.get())
        if (PointerHandler* h = HandlerIn(go)) h->OnPointerDrag(FromTopLeft(topLeft));
}

void EventSystem::PointerUp(Vec2 topLeft) {
    if (!down_) return;
    // Cleared first, so pointerIsDown() is already false inside the release and click handlers.
    down_ = false;
    Vec2 p = FromTopLeft(topLeft);
    if (GameObject* go = handlerObject_.get())
        if (PointerHandler* h = HandlerIn(go)) h->OnPointerUp(p);
    GameObject* pressed = pressed_.get();
    Button* pressedButton = InAncestors<Button>(pressed);
    if (pressedButton) pressedButton->pressed = false;
    // A click is a release over the button that was pressed.
    GameObject* hit = HitTest(p);
    // Compares the buttons, not the objects hit, so a release over another part of the same button
    // still clicks.
    if (pressedButton && InAncestors<Button>(hit) == pressedButton) pressedButton->Click();
    pressed_ = nullptr;
    handlerObject_ = nullptr;
}

}  // namespace ui
