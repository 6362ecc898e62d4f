/*
 * Builds an animator controller whose states pose a dialog by scale and alpha. Open runs on into
 * Shown, and Close into Closed, so the timed states hand over to still poses that hold the result.
 * The tracks compute each pose from the state's time alone and capture the closed scale by value,
 * so the options need not outlive the call.
 */
#include "platform/ui/DialogAnimations.h"

#include <algorithm>

#include "platform/ui/Canvas.h"

namespace ui {

namespace {
// Runs from 0 to 1 but passes 1 on the way: at t = 0.5 it gives about 1.088, so a closed scale of
// 0.7 reaches about 1.026 before settling.
float EaseOutBack(float t) {
    const float c1 = 1.70158f, c3 = c1 + 1;
    float u = t - 1;
    return 1 + c3 * u * u * u + c1 * u * u;
}

void Pose(engine::GameObject& go, float scale, float alpha) {
    go.transform().SetLocalScale({scale, scale, 1});
    if (auto* g = go.GetComponent<CanvasGroup>()) g->alpha = alpha;
}
}  // namespace

std::shared_ptr<engine::AnimatorController> MakeDialogController(const DialogAnimationOptions& o) {
    auto c = std::make_shared<engine::AnimatorController>();
    const float closed = o.closedScale;
    engine::AnimatorState& hidden = c->AddState("Hidden", 0);
    hidden.tracks.push_back([closed](engine::GameObject& go, float, float) { Pose(go, closed, 0); });

    engine::AnimatorState& open = c->AddState("Open", o.openSeconds);
    open.tracks.push_back([closed](engine::GameObject& go, float t, float len) {
        // A zero length goes straight to the final pose.
        float u = len > 0 ? std::clamp(t / len, 0.0f, 1.0f) : 1;
        Pose(go, closed + (1 - closed) * EaseOutBack(u), u);
    });
    if (!o.openEvent.empty()) open.events.push_back({0, o.openEvent, {}});
    open.next = "Shown";

    engine::AnimatorState& shown = c->AddState("Shown", 0);
    shown.tracks.push_back([](engine::GameObject& go, float, float) { Pose(go, 1, 1); });

    engine::AnimatorState& close = c->AddState("Close", o.closeSeconds);
    close.tracks.push_back([closed](engine::GameObject& go, float t, float len) {
        float u = len > 0 ? std::clamp(t / len, 0.0f, 1.0f) : 1;
        // Halfway through, a closed scale of 0.7 gives scale 0.85 and alpha 0.5.
        Pose(go, 1 - (1 - closed) * u, 1 - u);
    });
    if (!o.closeEvent.empty()) close.events.push_back({o.closeSeconds, o.closeEvent, {}});
    close.next = "Closed";

    engine::AnimatorState& done = c->AddState("Closed", 0);
    done.tracks.push_back([closed](engine::GameObject& go, float, float) { Pose(go, closed, 0); });

    c->AddTransition("", "TriOpen", "Open");
    c->AddTransition("", "TriClose", "Close");
    return c;
}

engine::Animator* AddDialogAnimator(engine::GameObject& go, const DialogAnimationOptions& options) {
    // Pose() skips the alpha when there is no group, so the fade depends on this.
    if (!go.GetComponent<CanvasGroup>()) go.AddComponent<CanvasGroup>();
    auto* a = go.AddComponent<engine::Animator>();
    a->controller = MakeDialogController(options);
    a->unscaledTime = options.unscaledTime;
    return a;
}

}  // namespace ui
