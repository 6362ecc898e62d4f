// A panel that must leave the screen at the end of its closing animation does, and only then.
#include <gtest/gtest.h>

#include "content/Transitions.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"

namespace {

// Frames last 1/60 s, so the loop counts are times: 60 frames are 1 s, enough for Open's 0.3 s to
// run out and Show to take over. The clip lengths and the counts have to be changed together.
TEST(DeactivateAtEndOf, ThePanelLeavesWhenItsCloseEnds) {
    engine::Time::Reset();
    engine::World world;
    engine::GameObject* panel = world.CreateObject("Backdrop");
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddState("Idle", 0);
    controller->AddState("Open", 0.3f).next = "Show";
    controller->AddState("Show", 0);
    controller->AddState("Close", 0.4f).next = "Idle";
    controller->entryState = "Idle";
    controller->AddTransition("", "TriOpen", "Open");
    controller->AddTransition("", "TriClose", "Close");
    auto* animator = panel->AddComponent<engine::Animator>();
    animator->controller = controller;
    content::DeactivateAtEndOf(panel, "Close");

    animator->SetTrigger("TriOpen");
    for (int i = 0; i < 60; ++i)
        world.Frame(1 / 60.0f);
    EXPECT_TRUE(panel->activeSelf()) << "opening and showing keep it on the screen";
    animator->SetTrigger("TriClose");
    // 12 frames are 0.2 s, half of Close's 0.4 s, so a panel that left as soon as Close began
    // would fail here.
    for (int i = 0; i < 12; ++i)
        world.Frame(1 / 60.0f);
    EXPECT_TRUE(panel->activeSelf()) << "still fading out";
    // With these 30 it makes 42 frames, or 0.7 s, well past the end of Close.
    for (int i = 0; i < 30; ++i)
        world.Frame(1 / 60.0f);
    EXPECT_FALSE(panel->activeSelf());

    // Shown again, it closes the same way again.
    panel->SetActive(true);
    animator->SetTrigger("TriOpen");
    for (int i = 0; i < 60; ++i)
        world.Frame(1 / 60.0f);
    animator->SetTrigger("TriClose");
    // The same 42 frames in one go, since the halfway check is not repeated.
    for (int i = 0; i < 42; ++i)
        world.Frame(1 / 60.0f);
    EXPECT_FALSE(panel->activeSelf());
}

}  // namespace
