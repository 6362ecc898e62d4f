// What the button and timer-bar tests stand on: Modules back at its start values with an
// in-memory store (ModulesTest), the interface's 2D physics without gravity so that only the
// pushes move a panel, and panels built like the run's templates (a rectangle, a 2D body and an
// animator that opens on "TriOpen" and closes on "TriClose").
#pragma once

#include <memory>
#include <string>

#include "core/ModulesTestSupport.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Physics2D.h"
#include "platform/ui/RectTransform.h"

// Idle, then "Opened" on "TriOpen"; "TriClose" plays "Closing" (0.2 s, calling `closeEvent` at
// 0.1 s when one is named) and rests in "Closed".
inline std::shared_ptr<engine::AnimatorController> OpenCloseController(std::string closeEvent = "") {
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->entryState = "Idle";
    controller->AddState("Idle", 1, true);
    controller->AddState("Opened", 1, true);
    engine::AnimatorState& closing = controller->AddState("Closing", 0.2f);
    closing.next = "Closed";
    if (!closeEvent.empty()) closing.events.push_back({0.1f, std::move(closeEvent), {}});
    controller->AddState("Closed", 1, true);
    controller->AddTransition("", "TriOpen", "Opened");
    controller->AddTransition("", "TriClose", "Closing");
    return controller;
}

class RunPanels : public ModulesTest {
protected:
    void SetUp() override {
        ModulesTest::SetUp();
        physics = std::make_unique<ui::Physics2D>();
        physics->gravity = {0, 0};
        Modules::statusGame = StatusGame::play;
    }
    void TearDown() override {
        physics.reset();
        ModulesTest::TearDown();
    }

    // A column holder: the root of an interface.
    static engine::GameObject* Column(const char* name) {
        engine::GameObject* column = engine::CreateObject(name);
        column->AddComponent<ui::Canvas>();
        return column;
    }

    // A 100 × 50 panel at `place` with its 2D body and animator.
    static engine::GameObject* Panel(engine::GameObject* parent, engine::Vec2 place,
                                     std::string closeEvent = "") {
        engine::GameObject* panel = engine::CreateObject("Panel", parent);
        auto* rect = panel->AddComponent<ui::RectTransform>();
        rect->sizeDelta = {100, 50};
        rect->SetAnchoredPosition(place);
        panel->AddComponent<ui::Body2D>();
        panel->AddComponent<engine::Animator>()->controller = OpenCloseController(std::move(closeEvent));
        return panel;
    }

    static ui::Label* AddLabel(engine::GameObject* parent, const char* name) {
        ui::Label* label = engine::CreateObject(name, parent)->AddComponent<ui::Label>();
        label->text = "old";
        return label;
    }

    // Whole fixed steps of game time, one frame each.
    void Steps(int count) {
        for (int i = 0; i < count; ++i)
            world.Frame(engine::Time::fixedDeltaTime);
    }

    static float FallSpeed(const engine::GameObject* panel) {
        return -panel->GetComponent<ui::Body2D>()->velocity().y;
    }
    static void StandStill(engine::GameObject* panel) {
        panel->GetComponent<ui::Body2D>()->SetVelocity({0, 0});
    }

    std::unique_ptr<ui::Physics2D> physics;
};
