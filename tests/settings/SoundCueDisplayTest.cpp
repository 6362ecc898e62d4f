// The run's sound cues: a sound heard shows its panel on the side it came from, with its text,
// for a moment; nothing shows while the cues are off, on the menu, in a pause or over a crash.
#include <string>

#include "core/ModulesTestSupport.h"
#include "localization/AllLanguages.h"
#include "platform/engine/RefHelpers.h"
#include "platform/engine/Time.h"
#include "settings/SoundCueDisplay.h"

namespace {

class SoundCueDisplayTest : public ModulesTest {
protected:
    void SetUp() override {
        ModulesTest::SetUp();
        engine::GameObject* root = engine::CreateObject("SoundCues");
        display = root->AddComponent<SoundCueDisplay>();
        for (int i = 0; i < SoundCueDisplay::kSides; ++i) {
            engine::GameObject* panel = engine::CreateObject("Cue" + std::to_string(i), root);
            display->panels[std::size_t(i)] = panel;
            display->texts[std::size_t(i)] = engine::CreateObject("Text", panel)->AddComponent<ui::Label>();
            panel->SetActive(false);
        }
        Modules::showSoundCues = 1;
        Modules::statusGame = StatusGame::play;
        world.Frame(1 / 60.0f);
    }
    void TearDown() override {
        engine::Time::timeScale = 1;
        ModulesTest::TearDown();
    }
    // Which sides show a panel, as "LRAB" letters.
    std::string Shown() {
        std::string out;
        for (int i = 0; i < SoundCueDisplay::kSides; ++i)
            if (engine::Shown(display->panels[std::size_t(i)])) out += "LRAB"[i];
        return out;
    }
    SoundCueDisplay* display = nullptr;
};

TEST_F(SoundCueDisplayTest, ACueShowsOnItsSideForAMoment) {
    SoundCues::Heard(SoundCue::trainHorn, SoundCues::SideOf(5, 0, CueSide::ahead));
    world.Frame(1 / 60.0f);
    EXPECT_EQ(Shown(), "R");
    EXPECT_EQ(display->texts[1].get()->text, "Train horn");
    Modules::indexLanguage = 3;
    SoundCues::Heard(SoundCue::chaserNear, SoundCues::SideOf(0.5f, 0, CueSide::behind));
    world.Frame(1 / 60.0f);
    EXPECT_EQ(Shown(), "RB");
    EXPECT_EQ(display->texts[3].get()->text, AllLanguages::playCueChaserNear[3]);
    for (int i = 0; i < int(SoundCueDisplay::kShowSeconds * 60) + 2; ++i)
        world.Frame(1 / 60.0f);
    EXPECT_EQ(Shown(), "");
}

TEST_F(SoundCueDisplayTest, NothingShowsWhenTheCuesAreOffOrTheRunIsNotPlayed) {
    struct Case {
        const char* name;
        int cues;
        StatusGame status;
        float timeScale;
    };
    const Case cases[] = {
        {"cues off", 0, StatusGame::play, 1},
        {"the menu", 1, StatusGame::menu, 1},
        {"a pause", 1, StatusGame::play, 0},
        {"the crash's dialogs", 1, StatusGame::over, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Modules::showSoundCues = c.cues;
        Modules::statusGame = c.status;
        engine::Time::timeScale = c.timeScale;
        SoundCues::Heard(SoundCue::powerUpEnding, CueSide::left);
        world.Frame(1 / 60.0f);
        EXPECT_EQ(Shown(), "");
    }
    // A cue shown just before a pause is gone when the run goes on.
    Modules::showSoundCues = 1;
    Modules::statusGame = StatusGame::play;
    engine::Time::timeScale = 1;
    SoundCues::Heard(SoundCue::powerUpEnding, CueSide::left);
    world.Frame(1 / 60.0f);
    EXPECT_EQ(Shown(), "L");
    engine::Time::timeScale = 0;
    world.Frame(1 / 60.0f);
    engine::Time::timeScale = 1;
    world.Frame(1 / 60.0f);
    EXPECT_EQ(Shown(), "");
}

}  // namespace
