// The accessibility settings in the whole game, driven as a player drives them: a key rebound on
// the accessibility page moves the hero and the old key no longer does; the page's choices are
// there again after a restart; a game controller's d-pad and stick, through SDL's event queue,
// move the hero one lane a push; with less motion a crash does not shake the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ConsoleSession.h"
#include "LiveConsole.h"

namespace {

const std::string kControls = "ContainMainGame/Dialogs/MesControls";

std::string Lane(LiveConsole& game) {
    const std::string hero = game("hero");
    const std::size_t at = hero.find("lane=");
    return at == std::string::npos ? hero : hero.substr(at + 5, hero.find(' ', at) - at - 5);
}

// The menu, then the accessibility page opened from the settings dialog.
void OpenControls(LiveConsole& game) {
    ASSERT_TRUE(game.WaitFor("find ContainMainGame/ContainUIMenu", "active", 10));
    ASSERT_EQ(game("click ButtonSettingClick"), "ok");
    ASSERT_EQ(game("wait 0.5"), "ok");
    ASSERT_EQ(game("click ButtonControlsClick"), "ok");
    ASSERT_EQ(game("wait 0.5"), "ok");
    ASSERT_EQ(game("find " + kControls), "active");
}

void CloseAndPlay(LiveConsole& game) {
    ASSERT_EQ(game("click ButtonCloseControls"), "ok");
    ASSERT_EQ(game("wait 0.5"), "ok");
    ASSERT_EQ(game("click ButtonCloseMessage"), "ok");
    ASSERT_EQ(game("wait 0.5"), "ok");
    ASSERT_EQ(game("set gameGuide NO"), "ok");
    ASSERT_EQ(game("click ClickPlayGame"), "ok");
    ASSERT_TRUE(game.WaitFor("get statusGame", "play", 5));
    ASSERT_EQ(game("wait 1.5"), "ok");
}

TEST(AccessibilityConsole, ARemappedKeyMovesTheHeroAndTheChoicesSurviveARestart) {
    TempDataDir data;
    {
        LiveConsole game({"--data", data.str(), "--seed", "3"});
        OpenControls(game);
        EXPECT_EQ(game("text " + kControls + "/Panel/KeyLeft1/Text"), "Left");
        ASSERT_EQ(game("click KeyLeft1"), "ok");
        ASSERT_EQ(game("frames 1"), "ok");
        EXPECT_EQ(game("text " + kControls + "/Panel/KeyLeft1/Text"), "PRESS A KEY");
        // Escape gives up; the back key is never an action's key.
        ASSERT_EQ(game("key Escape"), "ok");
        ASSERT_EQ(game("frames 1"), "ok");
        EXPECT_EQ(game("text " + kControls + "/Panel/KeyLeft1/Text"), "Left");
        EXPECT_EQ(game("find " + kControls), "active") << "Escape while waiting for a key closes nothing";
        ASSERT_EQ(game("click KeyLeft1"), "ok");
        ASSERT_EQ(game("key J"), "ok");
        ASSERT_EQ(game("frames 1"), "ok");
        EXPECT_EQ(game("text " + kControls + "/Panel/KeyLeft1/Text"), "J");
        // D was the second key of right; on jump's first slot it leaves right.
        ASSERT_EQ(game("click KeyJump1"), "ok");
        ASSERT_EQ(game("key D"), "ok");
        ASSERT_EQ(game("frames 1"), "ok");
        EXPECT_EQ(game("text " + kControls + "/Panel/KeyRight2/Text"), "-");
        ASSERT_EQ(game("click ButtonReducedMotion"), "ok");
        ASSERT_EQ(game("click ButtonSoundCues"), "ok");
        EXPECT_EQ(game("get reducedMotion"), "1");
        EXPECT_EQ(game("get showSoundCues"), "1");
        CloseAndPlay(game);
    }
    LiveConsole game({"--data", data.str(), "--seed", "3"});
    ASSERT_TRUE(game.WaitFor("find ContainMainGame/ContainUIMenu", "active", 10));
    EXPECT_EQ(game("get reducedMotion"), "1");
    EXPECT_EQ(game("get showSoundCues"), "1");
    OpenControls(game);
    EXPECT_EQ(game("text " + kControls + "/Panel/ButtonReducedMotion/Text"), "ON");
    EXPECT_EQ(game("text " + kControls + "/Panel/KeyLeft1/Text"), "J");
    CloseAndPlay(game);
    ASSERT_EQ(Lane(game), "0");
    ASSERT_EQ(game("key Left"), "ok");
    ASSERT_EQ(game("frames 30"), "ok");
    EXPECT_EQ(Lane(game), "0") << "the arrow was rebound away from left";
    ASSERT_EQ(game("key J"), "ok");
    ASSERT_EQ(game("frames 30"), "ok");
    EXPECT_EQ(Lane(game), "-1");
    ASSERT_EQ(game("key Right"), "ok");
    ASSERT_EQ(game("frames 30"), "ok");
    EXPECT_EQ(Lane(game), "0") << "right keeps its arrow";
}

TEST(AccessibilityConsole, TheOneHandLayoutAndTheDefaultsAreAClickAway) {
    TempDataDir data;
    LiveConsole game({"--data", data.str(), "--seed", "3"});
    OpenControls(game);
    ASSERT_EQ(game("click ButtonOneHand"), "ok");
    EXPECT_EQ(game("text " + kControls + "/Panel/KeyPause1/Text"), "Q");
    EXPECT_EQ(game("text " + kControls + "/Panel/KeyLeft2/Text"), "-");
    EXPECT_EQ(game("store get SaveKeyBindings").substr(0, 5), "4,0;7") << "A for left, D for right";
    ASSERT_EQ(game("click ButtonDefaultKeys"), "ok");
    EXPECT_EQ(game("text " + kControls + "/Panel/KeyLeft1/Text"), "Left");
    EXPECT_EQ(game("text " + kControls + "/Panel/KeyLeft2/Text"), "A");
}

TEST(AccessibilityConsole, AControllerMovesTheHeroOneLaneAPushAndPausesTheRun) {
    TempDataDir data;
    LiveConsole game({"--data", data.str(), "--seed", "3"});
    ASSERT_TRUE(game.WaitFor("find ContainMainGame/ContainUIMenu", "active", 10));
    ASSERT_EQ(game("set gameGuide NO"), "ok");
    ASSERT_EQ(game("click ClickPlayGame"), "ok");
    ASSERT_TRUE(game.WaitFor("get statusGame", "play", 5));
    ASSERT_EQ(game("wait 1.5"), "ok");
    ASSERT_EQ(game("pad dpleft"), "ok");
    ASSERT_EQ(game("frames 30"), "ok");
    EXPECT_EQ(Lane(game), "-1") << "the d-pad";
    // A push to the right, held and wobbling past the edge: one move.
    for (const char* value : {"30000", "26000", "32000"}) {
        ASSERT_EQ(game(std::string("pad leftx ") + value), "ok");
        ASSERT_EQ(game("frames 10"), "ok");
    }
    ASSERT_EQ(game("frames 20"), "ok");
    EXPECT_EQ(Lane(game), "0") << "one move a push";
    // Back to the centre, then the next push moves again.
    ASSERT_EQ(game("pad leftx 0"), "ok");
    ASSERT_EQ(game("pad leftx 30000"), "ok");
    ASSERT_EQ(game("frames 30"), "ok");
    EXPECT_EQ(Lane(game), "1");
    // Inside the dead zone nothing moves.
    ASSERT_EQ(game("pad leftx 0"), "ok");
    ASSERT_EQ(game("pad leftx -6000"), "ok");
    ASSERT_EQ(game("frames 30"), "ok");
    EXPECT_EQ(Lane(game), "1");
    EXPECT_EQ(game("pad start"), "ok");
    EXPECT_TRUE(game.WaitFor("find ContainMainGame/Dialogs/MesPauseGame", "active", 1));
    EXPECT_EQ(game("pad nosuchbutton"), "error: no controller button named 'nosuchbutton'");
    EXPECT_EQ(game("pad leftx 40000"), "error: pad AXIS takes a whole number from -32768 to 32767");
    EXPECT_EQ(game("key NoSuchKey"), "error: no key named 'NoSuchKey'");
}

// The largest shake of the picture over the frames from the start of a run to half a second
// after its first crash (seed 5 crashes in the middle lane within seconds).
float ShakeThroughACrash(const std::string& reducedMotion) {
    TempDataDir data;
    LiveConsole game({"--data", data.str(), "--seed", "5"});
    if (!game.WaitFor("find ContainMainGame/ContainUIMenu", "active", 10)) return -1;
    game("set reducedMotion " + reducedMotion);
    game("set gameGuide NO");
    game("click ClickPlayGame");
    float most = 0;
    int after = -1;
    for (int frame = 0; frame < 60 * 60 && after < 30; ++frame) {
        game("frames 1");
        const std::string camera = game("camera");
        const std::size_t at = camera.find("shake=");
        if (at == std::string::npos) return -1;
        most = std::max(most, std::stof(camera.substr(at + 6)));
        if (after >= 0)
            ++after;
        else if (game("get statusGame") == "over")
            after = 0;
    }
    return after < 0 ? -1 : most;
}

TEST(AccessibilityConsole, WithLessMotionACrashDoesNotShakeThePicture) {
    const float shaken = ShakeThroughACrash("0");
    ASSERT_GE(shaken, 0) << "no crash";
    EXPECT_GT(shaken, 0.02f) << "a crash shakes the picture";
    EXPECT_EQ(ShakeThroughACrash("1"), 0.0f);
}

}  // namespace
