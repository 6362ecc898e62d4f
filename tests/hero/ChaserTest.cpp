// The chaser: near and visible at the start of a run, the move far and back as the distance
// counter changes (retargeted mid-way), the delayed copy of the hero's path and status, the
// line-up after a crash, the end-of-run clips, the bonus road, and a recording that allocates
// nothing once a run is under way.
#include <gtest/gtest.h>

#include <memory>

#include "core/ModulesTestSupport.h"
#include "hero/EnemyController.h"
#include "hero/HeroController.h"
#include "platform/engine/ClipPlayer.h"

using namespace engine;

namespace {

// The default length of 0.5 s is short on purpose for these tests: runs of 60 frames, 1.2 s,
// outlast a clip more than twice.
ClipPtr Clip(const char* name, float length = 0.5f) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->length = length;
    return clip;
}

class Chaser : public ModulesTest {
protected:
    void SetUp() override {
        ModulesTest::SetUp();
        Modules::statusGame = StatusGame::play;
        // The counter selects the depth: at 1 the chaser belongs at pointZNear, at 2 at pointZFar.
        Modules::distanceEnemy = 1;
        GameObject* heroObject = CreateObject("Hero");
        hero = heroObject->AddComponent<HeroController>();
        Modules::mainCharacter = heroObject;

        GameObject* go = CreateObject("Chaser");
        // Showing and hiding switches this child. The chaser's own object goes on moving while the
        // model is hidden.
        model = CreateObject("Model", go);
        chaser = go->AddComponent<EnemyController>();
        chaser->aniEnemy = go->AddComponent<ClipPlayer>();
        chaser->aniRun = Clip("run");
        chaser->aniJump = Clip("jump");
        chaser->aniFall = Clip("fall");
        chaser->aniStan = Clip("stan");
        chaser->aniAttack = Clip("attack");
        chaser->aniIdleStart = Clip("idle");
        chaser->pointZNear = -6;
        chaser->pointZFar = -25;
        chaser->pointX = 0;
        Frames(1);  // the chaser waits on the menu first
    }

    // Each frame lasts one fixed step, so a number of frames is also the number of steps the
    // chaser can record.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Frame(Time::fixedDeltaTime);
    }
    Vec3 Where() const { return chaser->transform().position(); }
    // Gives an empty name when no clip is current, so a comparison fails cleanly where a null
    // pointer would crash.
    std::string Playing() const {
        const AnimationClip* clip = chaser->aniEnemy->current();
        return clip ? clip->name : "";
    }

    HeroController* hero = nullptr;
    EnemyController* chaser = nullptr;
    GameObject* model = nullptr;
};

TEST_F(Chaser, StartsNearAndVisibleThenRunsFarAndHidesOnlyOnArrival) {
    EXPECT_EQ(Playing(), "idle");
    chaser->ReStart(false);
    EXPECT_EQ(Where(), Vec3(0, 0, -6));
    EXPECT_TRUE(model->activeSelf());
    EXPECT_EQ(Playing(), "run");
    EXPECT_FLOAT_EQ(chaser->aniEnemy->speed(), 0.75f);  // 0.75 x 1.0 + 0, under the cap 1.75

    Modules::distanceEnemy = 2;
    // 0.6 s at 11.7 units a second is about 7 units, which puts the chaser near z = -13, well
    // between both ends.
    Frames(30);
    EXPECT_TRUE(chaser->mesMoveNearFar);
    EXPECT_LT(Where().z, -6.0f);
    EXPECT_GT(Where().z, -25.0f);
    EXPECT_TRUE(model->activeSelf()) << "still visible on the way";
    Frames(80);  // 19 units at 15 x 0.78 units a second
    EXPECT_FALSE(chaser->mesMoveNearFar);
    EXPECT_FLOAT_EQ(Where().z, -25.0f);
    EXPECT_FALSE(model->activeSelf());

    // A stumble brings it back, visible at once.
    Modules::distanceEnemy = 1;
    // A single frame is enough to show the model again, though the way back takes about 82 frames.
    // Hiding waits for arrival; showing does not.
    Frames(1);
    EXPECT_TRUE(model->activeSelf());
    Frames(110);
    EXPECT_FLOAT_EQ(Where().z, -6.0f);
    EXPECT_TRUE(model->activeSelf());
}

TEST_F(Chaser, ACounterChangeMidMoveTurnsBackFromWhereItIs) {
    chaser->ReStart(false);
    Modules::distanceEnemy = 2;
    Frames(40);
    const float turned = Where().z;
    // Forty frames cover about 9.4 units, so the turn comes near z = -15.4. The bounds make sure
    // that the chaser is truly under way and at neither end.
    ASSERT_LT(turned, -8.0f);
    ASSERT_GT(turned, -20.0f);
    Modules::distanceEnemy = 1;
    Frames(1);
    EXPECT_GT(Where().z, turned) << "heads back at once, no jump to either end";
    // One step covers about 0.23 units. A larger change would mean a jump and not a turn.
    EXPECT_LT(Where().z, turned + 0.5f);
    Frames(100);
    EXPECT_FLOAT_EQ(Where().z, -6.0f);
    EXPECT_TRUE(model->activeSelf()) << "never hidden: it did not reach the far depth";
}

TEST_F(Chaser, RepeatsTheHerosMovesAndStatusTenStepsLate) {
    chaser->ReStart(false);
    // Moved before the first step is recorded, so every recorded step holds the same point and the
    // only thing left to see is the delay.
    hero->transform().SetPosition({5, 2, 0});
    hero->statusHero = StatusHero::jump;
    Frames(9);
    EXPECT_FLOAT_EQ(Where().x, 0.0f) << "no lateral follow before ten steps are recorded";
    EXPECT_EQ(Playing(), "run");
    // The tenth step completes the delay: the oldest recorded point becomes the target and its
    // status picks the clip. Only x and y come from the hero; z keeps the chaser's own depth of
    // -6.
    Frames(1);
    EXPECT_EQ(chaser->pointNewEnemy, Vec3(5, 2, -6));
    EXPECT_EQ(Playing(), "jump");
    Frames(60);
    EXPECT_NEAR(Where().x, 5.0f, 1e-3f);
    EXPECT_NEAR(Where().y, 2.0f, 1e-3f);
    EXPECT_FLOAT_EQ(Where().z, -6.0f) << "depth is the near/far move's alone";
    EXPECT_EQ(Playing(), "jump");
    // The 60 frames last 1.2 s and the jump clip 0.5 s, so it could not still be playing without
    // having been started again.
    EXPECT_TRUE(chaser->aniEnemy->isPlaying()) << "a one-shot clip starts again while its status lasts";
}

TEST_F(Chaser, NothingIsRecordedOnTheMenuAtTheStartOrWhilePaused) {
    chaser->ReStart(true);
    for (StatusGame status : {StatusGame::menu, StatusGame::start}) {
        Modules::statusGame = status;
        Frames(20);
        EXPECT_TRUE(chaser->stepHero.empty());
    }
    // The status is back at play, so the stopped time alone must keep the path empty here.
    Modules::statusGame = StatusGame::play;
    Time::timeScale = 0;
    Frames(20);
    EXPECT_TRUE(chaser->stepHero.empty());
}

TEST_F(Chaser, AfterACrashLinesUpWithTheLaneTheHeroBouncedBackTo) {
    chaser->ReStart(false);
    // More than the ten steps of delay, so the follow is already running from recorded points when
    // the crash comes.
    Frames(12);
    hero->transform().SetPosition({2.5f, 0, 0});  // half way into the next lane
    // The lane before the move, x = -5, is the one to line up with. The hero's position of 2.5
    // lies between lanes and must not be taken.
    hero->oldPointBefore = {-5, 0, 0};
    Modules::statusGame = StatusGame::over;
    Frames(30);
    EXPECT_FLOAT_EQ(chaser->pointNewEnemy.x, -5.0f);
    EXPECT_NEAR(Where().x, -5.0f, 1e-3f);
}

TEST_F(Chaser, EndOfRunPlaysStunOrCatchOnceByTheHerosFall) {
    struct Case {
        StatusHero hero;
        StatusGame status;
        const char* clip;
    };
    // Falls A and B give the stun clip and fall C the catch, both for a run that is over and for
    // one that is stopped. A hero who did not fall leaves the run clip playing, yet the run still
    // counts as ended.
    const Case cases[] = {
        {StatusHero::fallA, StatusGame::over, "stan"},   {StatusHero::fallB, StatusGame::over, "stan"},
        {StatusHero::fallC, StatusGame::over, "attack"}, {StatusHero::fallB, StatusGame::stop, "stan"},
        {StatusHero::run, StatusGame::over, "run"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        Modules::statusGame = StatusGame::play;
        hero->statusHero = StatusHero::run;
        // Restarting for every case clears the end-of-run state left by the one before; otherwise
        // the new fall would find its clip already chosen.
        chaser->ReStart(false);
        Frames(1);
        hero->statusHero = c.hero;
        Modules::statusGame = c.status;
        Frames(1);
        EXPECT_EQ(Playing(), c.clip);
        EXPECT_TRUE(chaser->overGame);
        // Played once: after a crash a later change of the hero's status plays nothing more.
        if (c.status == StatusGame::over) {
            // Fall C would choose the catch, so after a stun an unchanged clip name shows that the
            // first choice holds. In the case that began with fall C the status does not change.
            hero->statusHero = StatusHero::fallC;
            Frames(60);
            EXPECT_EQ(Playing(), c.clip);
        }
    }
}

TEST_F(Chaser, NeverShownOnTheBonusRoad) {
    chaser->ReStart(false);
    Modules::useBonus = true;
    chaser->HideMesh();
    Modules::distanceEnemy = 2;
    Frames(5);
    // On the ordinary road this return would show the model at once. Here the depth still travels
    // back to -6 while the model stays hidden.
    Modules::distanceEnemy = 1;
    Frames(120);
    EXPECT_FLOAT_EQ(Where().z, -6.0f);
    EXPECT_FALSE(model->activeSelf());
    chaser->SetNearFarPoint(false);
    EXPECT_FALSE(model->activeSelf());
    Modules::useBonus = false;
    chaser->ShowMesh();
    EXPECT_TRUE(model->activeSelf());
}

TEST_F(Chaser, ARunKeepsRecordingInTheSameStorage) {
    chaser->ReStart(false);
    Frames(20);
    // Taken after 20 steps, when the ten-step delay is filled and old steps are being dropped for
    // new ones. Any later reallocation would show as a different address.
    const Vec3* path = chaser->stepHero.data();
    const StatusHero* statuses = chaser->aniHero.data();
    for (int i = 0; i < 300; ++i) {
        // i % 3 - 1 runs through -1, 0 and 1, so the hero changes between x = -5, 0 and 5 on every
        // step and the recorded path is never constant.
        hero->transform().SetPosition({float(i % 3 - 1) * 5, 0, 0});
        Frames(1);
        ASSERT_EQ(chaser->stepHero.data(), path);
        ASSERT_EQ(chaser->aniHero.data(), statuses);
        // The path stays shorter than the delay after each frame, so it cannot grow with the
        // length of a run.
        ASSERT_LT(int(chaser->stepHero.size()), chaser->timeDelayFollow);
    }
    // A new run empties the path and keeps the storage.
    chaser->ReStart(false);
    EXPECT_TRUE(chaser->stepHero.empty());
    // Reading data() of the emptied vector is allowed as long as it is not dereferenced; the same
    // address means the capacity was kept.
    EXPECT_EQ(chaser->stepHero.data(), path);
}

TEST_F(Chaser, MenuClipReturnsItsLengthAtTheGivenSpeed) {
    // The result is the playing time and not the clip's own length: 2.0 s at half speed lasts 4.0
    // s.
    EXPECT_FLOAT_EQ(chaser->CallAniMenu(Clip("menu", 2.0f), 0.5f), 4.0f);
    EXPECT_EQ(Playing(), "menu");
    // Without a clip, and further down without a player, the length is 0, so a caller can use the
    // result without checking for either first.
    EXPECT_FLOAT_EQ(chaser->CallAniMenu(nullptr, 1.0f), 0.0f);
    chaser->aniEnemy = nullptr;
    EXPECT_FLOAT_EQ(chaser->CallAniMenu(Clip("menu"), 1.0f), 0.0f);
    chaser->CallAniNew(Clip("x"), StatusHero::jump, false, 1, 0, -1);
    EXPECT_EQ(chaser->mesRunAniNow, StatusHero::idle) << "no player: nothing plays, the state stays";
}

}  // namespace
