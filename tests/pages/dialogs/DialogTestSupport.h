// What the dialog tests stand on: the shared-state fixture, the dialogs as the game lays them
// out, a stand-in main page on the main camera that records the calls it answers, and frames
// of the headless engine.
#pragma once

#include <string>
#include <vector>

#include "content/RunDialogs.h"
#include "content/UiBuild.h"
#include "core/ModulesTestSupport.h"
#include "platform/engine/Animator.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"

// Answers the main page's calls that the dialogs make by name.
class FakeMainPage : public engine::BehaviourT<FakeMainPage> {
public:
    static inline std::vector<std::string> calls;
    void UpdateKeys() { calls.push_back("UpdateKeys " + std::to_string(Modules::totalKey)); }
    void UpdateNeedKeys(int total) { calls.push_back("UpdateNeedKeys " + std::to_string(total)); }
    void ResetGame() {
        calls.push_back("ResetGame");
        Modules::ResetGame();
    }
    KD_CALLABLE_TABLE(FakeMainPage) {
        KD_BIND(UpdateKeys);
        KD_BIND(UpdateNeedKeys);
        KD_BIND(ResetGame);
    }
};

class DialogTest : public ModulesTest {
protected:
    void SetUp() override {
        ModulesTest::SetUp();
        FakeMainPage::calls.clear();
        canvas = content::UiCanvas("MainCanvas");
        dialogs = content::BuildRunDialogs(canvas);
        Modules::mesSaveMeBox = dialogs.mesSaveMeBox;
        Modules::mesNotEnoughKey = dialogs.mesNotEnoughKey;
        Modules::bonusFirstBox = dialogs.bonusFirstBox;
    }
    void TearDown() override {
        input::Input::Reset();
        engine::Time::timeScale = 1;
        ModulesTest::TearDown();
    }

    // The main page's root and its camera with the stand-in page.
    engine::GameObject* MakeMainPage() {
        engine::GameObject* root = engine::CreateObject("ContainMainGame");
        engine::GameObject* camera = engine::CreateObject("MainCamera", root);
        camera->tag = "MainCamera";
        camera->AddComponent<FakeMainPage>();
        Modules::containMainGame = root;
        return root;
    }

    // Frames of `seconds` each (unscaled; the time scale applies inside). A frame of 0.02 s is
    // one fixed step while time runs.
    void Frames(int n, float seconds = 0.02f, bool back = false) {
        for (int i = 0; i < n; ++i) {
            if (back && i == 0) input::Input::PressBack();
            input::Input::BeginFrame();
            world.Frame(seconds);
        }
    }
    // Taps the active button of that name somewhere under `root`, as a finger would.
    static bool Click(engine::GameObject* root, std::string_view name) {
        engine::GameObject* go = root->FindDescendant(name);
        ui::Button* button = go ? go->GetComponent<ui::Button>() : nullptr;
        return button && button->Click();
    }
    static ui::Label* LabelOf(engine::GameObject* root, std::string_view name) {
        engine::GameObject* go = root->FindDescendant(name);
        return go ? go->GetComponent<ui::Label>() : nullptr;
    }
    static std::string StateOf(engine::GameObject* dialog) {
        return std::string(dialog->GetComponent<engine::Animator>()->currentStateName());
    }

    engine::GameObject* canvas = nullptr;
    content::RunDialogs dialogs;
};
