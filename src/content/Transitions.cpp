/*
 * Builds the four-state fade of a full-screen panel and can make a panel switch itself off after a
 * given state. Covered and Clear hold alpha at 1 and 0, while Open and Close ramp between them and
 * move on through their next field. DeactivateAtEndOf changes nothing unless the panel's animator
 * already has a controller, so assign that first.
 */
#include "content/Transitions.h"

#include <algorithm>

#include "pages/DeactiveMessageBox.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"

namespace content {

namespace {
void SetAlpha(engine::GameObject& go, float a) {
    if (auto* g = go.GetComponent<ui::CanvasGroup>()) g->alpha = a;
}
}  // namespace

std::shared_ptr<engine::AnimatorController> TransitionController(float openSeconds, float closeSeconds,
                                                                 bool startCovered) {
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddState("Covered", 0).tracks.push_back([](engine::GameObject& go, float, float) { SetAlpha(go, 1); });
    auto& open = c->AddState("Open", openSeconds);
    // With openSeconds 0.5, t = 0.125 gives 1 - 0.25 = alpha 0.75; the clamp holds the end value
    // if t overshoots len.
    open.tracks.push_back([](engine::GameObject& go, float t, float len) {
        SetAlpha(go, 1 - std::clamp(t / len, 0.0f, 1.0f));
    });
    open.next = "Clear";
    c->AddState("Clear", 0).tracks.push_back([](engine::GameObject& go, float, float) { SetAlpha(go, 0); });
    auto& close = c->AddState("Close", closeSeconds);
    close.tracks.push_back(
        [](engine::GameObject& go, float t, float len) { SetAlpha(go, std::clamp(t / len, 0.0f, 1.0f)); });
    close.next = "Covered";
    c->entryState = startCovered ? "Covered" : "Clear";
    c->AddTransition("", "TriOpen", "Open");
    c->AddTransition("", "TriClose", "Close");
    return c;
}

void DeactivateAtEndOf(engine::GameObject* panel, std::string_view closeState) {
    auto* animator = panel ? panel->GetComponent<engine::Animator>() : nullptr;
    if (!animator || !animator->controller) return;
    // The event goes into a copy, because other animators may share this controller and would get
    // it too.
    auto controller = std::make_shared<engine::AnimatorController>(*animator->controller);
    for (engine::AnimatorState& state : controller->states)
        if (state.name == closeState) state.events.push_back({state.length, "DeactiveBox", {}});
    animator->controller = controller;
    if (!panel->GetComponent<DeactiveMessageBox>()) panel->AddComponent<DeactiveMessageBox>();
}

}  // namespace content
