// Less motion, the sound cues and the keys in the saved record: what they were saved as comes
// back; a record from before they existed, or with a damaged entry, reads as the defaults and
// keeps every other setting; the player's choice of motion wins over the desktop's.
#include <string>

#include "core/ModulesTestSupport.h"
#include "persistence/SaveLoadData.h"
#include "platform/input/KeyBindings.h"

namespace {

// The key bindings are a global of their own, so the fixture sets them to the defaults before and
// after each test; otherwise one test's keys would reach the next.
class AccessSettingsRecord : public ModulesTest {
protected:
    void SetUp() override {
        ModulesTest::SetUp();
        input::CurrentKeys() = input::KeyBindings::Defaults();
    }
    void TearDown() override { input::CurrentKeys() = input::KeyBindings::Defaults(); }
    // Acts as the next program start: state, keys and cipher key go back to their initial values
    // and the load fills them from the settings, which stay as they are.
    void Restart() {
        ResetModulesToInitialValues();
        input::CurrentKeys() = input::KeyBindings::Defaults();
        SaveLoadData::khoaBiMat = std::string(SaveLoadData::khoaBanDau);
        Modules::LoadDataSave();
    }
};

TEST_F(AccessSettingsRecord, TheChoicesComeBackAsSaved) {
    Modules::LoadDataSave();
    // Both values differ from the defaults (-1 and 0), so a load that fell back would show.
    Modules::reducedMotion = 0;
    Modules::showSoundCues = 1;
    input::KeyBindings keys = input::KeyBindings::OneHand();
    ASSERT_TRUE(keys.Bind(input::Action::roll, 1, input::ScancodeOfName("Down")));
    input::CurrentKeys() = keys;
    Modules::SaveSettingValue();
    Restart();
    EXPECT_EQ(Modules::reducedMotion, 0);
    EXPECT_EQ(Modules::showSoundCues, 1);
    EXPECT_EQ(input::CurrentKeys(), keys);
}

TEST_F(AccessSettingsRecord, AnOlderOrDamagedRecordReadsAsTheDefaults) {
    struct Case {
        const char* name;
        const char* motion;  // nullptr: the entry is missing
        const char* cues;
        const char* keys;
        // The motion expected after the load. The cues and keys need no such field, as every case
        // expects their defaults.
        int reducedMotion;
    };
    // Entries are judged one by one: in the third case the motion "1" is kept while the cues and
    // keys beside it fall back.
    const Case cases[] = {
        {"a record from before", nullptr, nullptr, nullptr, -1},
        {"damaged", "", "5", "1,2;3", -1},
        {"a key twice", "1", "x", "80,80;79,7;82,26;81,22;44,0;19,0", 1},
        {"the back key bound", "-4", "0", "41,4;79,7;82,26;81,22;44,0;19,0", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings.Clear();
        Modules::LoadDataSave();
        // Saved with values other than the defaults first, so whatever reads as a default
        // afterwards does so because of the entry put in or taken out below.
        Modules::valueSensitivity = 83;
        Modules::curvedWorld = 0;
        Modules::reducedMotion = 1;
        Modules::showSoundCues = 1;
        ASSERT_TRUE(input::CurrentKeys().Bind(input::Action::left, 0, input::ScancodeOfName("J")));
        Modules::SaveSettingValue();
        // SaveData writes a matching check copy too, so the damaged text passes the cipher check
        // and it is the reading of the value that must reject it.
        const std::pair<const char*, const char*> entries[] = {
            {"SaveReducedMotion", c.motion}, {"SaveSoundCues", c.cues}, {"SaveKeyBindings", c.keys}};
        for (const auto& [key, text] : entries)
            if (text)
                SaveLoadData::SaveData(key, text, true);
            else
                SaveLoadData::DeleteVar(key);
        Restart();
        EXPECT_EQ(Modules::reducedMotion, c.reducedMotion);
        EXPECT_EQ(Modules::showSoundCues, 0);
        EXPECT_EQ(input::CurrentKeys(), input::KeyBindings::Defaults());
        EXPECT_EQ(Modules::valueSensitivity, 83);
        EXPECT_EQ(Modules::curvedWorld, 0);
    }
}

TEST_F(AccessSettingsRecord, ThePlayersChoiceOfMotionWinsOverTheDesktops) {
    struct Case {
        int reducedMotion;
        bool desktop, reduced;
    };
    // -1 means no choice and follows the desktop; 0 and 1 hold against it, so 0 with the desktop
    // asking for less motion still gives full motion.
    for (const Case& c :
         {Case{-1, false, false}, Case{-1, true, true}, Case{0, true, false}, Case{1, false, true}}) {
        SCOPED_TRACE(c.reducedMotion);
        Modules::reducedMotion = c.reducedMotion;
        Modules::desktopReducedMotion = c.desktop;
        EXPECT_EQ(Modules::ReducedMotion(), c.reduced);
    }
}

}  // namespace
