// The hero on a small track: lanes and their limits, the buffered swipe, jumps over low
// barriers, rolls under high ones, the fatal hits and the save-me offer, side hits with the
// bounce back and the chaser, the slowing barrier, the ramp onto a train and the drop back down.
#include <gtest/gtest.h>

#include "hero/HeroTestScene.h"
#include "world/BarrierInformation.h"

using namespace herotest;
using engine::GameObject;

namespace {

class Locomotion : public HeroScene {};

TEST_F(Locomotion, LanesSitFiveApartAndBufferedSwipesNeverLeaveTheTrack) {
    StartRun();
    hero->MoveLeft(true);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(X(), -5);
    EXPECT_EQ(hero->numberLaneOld, -1);
    hero->MoveRight(true);
    hero->MoveRight(true);  // arrives during the first move: buffered, carried out after it
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(X(), 5);
    EXPECT_EQ(hero->addMoreMove, 0);

    // On the outer lane a buffered move outwards is kept, not carried out.
    hero->addMoreMove = 2;
    hero->AutoControlLast();
    EXPECT_EQ(hero->addMoreMove, 2);
    EXPECT_TRUE(hero->doneMoveLeftRight);
    EXPECT_FLOAT_EQ(X(), 5);
}

TEST_F(Locomotion, ASwipeDuringAMoveIsBufferedAndTheLastRefusedOneWins) {
    StartRun();
    hero->MoveLeft(true);
    hero->MoveUp(true);  // refused: no, a jump is allowed during a lane change
    EXPECT_FALSE(hero->doneJumpHero);
    hero->MoveLeft(true);   // refused: stored as 1
    hero->MoveRight(true);  // refused: overwrites with 2
    EXPECT_EQ(hero->addMoreMove, 2);
    hero->MoveLeft(false);  // no buffering without checkMoreMove
    EXPECT_EQ(hero->addMoreMove, 2);
    Seconds(1.5f);
    EXPECT_FLOAT_EQ(X(), 0);  // left, then the buffered right
}

TEST_F(Locomotion, AGuideOrAFlightKeepsTheHeroOnTheTrackButADirectSwipeCanLeaveIt) {
    StartRun();
    hero->MoveLeft(true);
    Seconds(0.5f);
    Modules::gameGuide = "YES";
    Modules::stepGuide = 4;
    hero->MoveLeft(true);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(X(), -5);
    Modules::gameGuide = "NO";
    hero->MoveLeft(true);  // heads for lane −2, where nothing stops it here
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(X(), -10);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    hero->MoveLeft(true);
    Seconds(0.3f);
    EXPECT_EQ(Modules::statusGame, StatusGame::over);  // left the world
}

TEST_F(Locomotion, AJumpRisesFiveHangsAndComesBackDown) {
    StartRun();
    const float start = Y();
    hero->MoveUp(true);
    EXPECT_EQ(hero->statusHero, StatusHero::jump);
    float top = 0;
    Until([&] {
        top = std::max(top, Y());
        return hero->checkFalling;
    });
    EXPECT_NEAR(top - start, 5.0f, 0.01f);
    EXPECT_TRUE(Until([&] { return hero->statusHero == StatusHero::run && hero->doneJumpHero; }));
    EXPECT_LT(Y(), 0.1f);
}

TEST_F(Locomotion, AJumpClearsALowBarrier) {
    StartRun();
    Segment("    .  L  .\n", 8);
    hero->MoveUp(true);
    Seconds(1.5f);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
}

TEST_F(Locomotion, RunningIntoALowBarrierIsFatal) {
    StartRun();
    Segment("    .  L  .\n", 8);
    Seconds(1.5f);
    EXPECT_EQ(Modules::statusGame, StatusGame::over);
    EXPECT_EQ(hero->statusHero, StatusHero::fallA);
}

TEST_F(Locomotion, ARollPassesUnderAHighBarrierAndEndsWithItsClip) {
    StartRun();
    Segment("    .  H  .\n", 9);
    hero->MoveDown(true);
    EXPECT_TRUE(hero->isDown);
    EXPECT_FLOAT_EQ(hero->myCollider->transform().localScale().y, 1.25f);
    Seconds(0.7f);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    Seconds(0.4f);
    EXPECT_FALSE(hero->isDown);  // the roll clip (0.8 s) has ended
    EXPECT_FLOAT_EQ(hero->myCollider->transform().localScale().y, 2.5f);
}

TEST_F(Locomotion, AFrontalHitIsFatalAndOffersTheSaveMeAfterTheDelay) {
    StartRun();
    Segment("    .  H  .\n", 6);
    ASSERT_TRUE(Until([&] { return Modules::statusGame == StatusGame::over; }, 2));
    EXPECT_EQ(hero->statusHero, StatusHero::fallA);  // the high barrier throws the hero back
    Seconds(0.9f);
    EXPECT_FALSE(saveMe->activeSelf());
    Seconds(0.2f);
    EXPECT_TRUE(saveMe->activeSelf());
}

TEST_F(Locomotion, ASideHitBouncesBackAndBringsTheChaserNearASecondOneCatches) {
    StartRun(2);
    Segment("    T  .  .\n    T  .  .\n    T  .  .\n    T  .  .\n", -8, 10);  // a train beside the hero
    Frames(2);
    hero->MoveLeft(true);
    ASSERT_TRUE(Until([&] { return !hero->doneBackHero; }, 1));
    EXPECT_EQ(Modules::distanceEnemy, 1);
    EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, 0);  // the world stands still
    ASSERT_TRUE(Until([&] { return hero->doneBackHero; }, 1));
    EXPECT_FLOAT_EQ(X(), 0);
    EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, 1);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);

    hero->MoveLeft(true);
    ASSERT_TRUE(Until([&] { return Modules::statusGame == StatusGame::over; }, 1));
    EXPECT_EQ(hero->statusHero, StatusHero::fallC);
    EXPECT_EQ(Modules::distanceEnemy, 0);
}

TEST_F(Locomotion, TheChaserDrawsBackAfterFiveSecondsWithoutAStumble) {
    StartRun(1);
    Seconds(4.5f);
    EXPECT_EQ(Modules::distanceEnemy, 1);
    Seconds(0.7f);
    EXPECT_EQ(Modules::distanceEnemy, 2);
}

TEST_F(Locomotion, ASlowingBarrierStumblesWithoutACrash) {
    StartRun(2);
    Segment("    .  S  .\n", 6);
    ASSERT_TRUE(Until([&] { return Modules::distanceEnemy == 1; }, 2));
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
}

TEST_F(Locomotion, AHoverboardTakesTheCrashAndClearsTheWay) {
    StartRun();
    Modules::useSkis = true;
    GameObject* seg = Segment("    .  L  .\n    .  H  .\n", 6);
    ASSERT_TRUE(Until(
        [&] {
            return Modules::distanceEnemy == 2 && hero->statusHero == StatusHero::run &&
                   !seg->FindDescendant("LowBarrier")->activeSelf();
        },
        2));
    EXPECT_FALSE(seg->FindDescendant("HighBarrier")->activeSelf());  // cleared within reach
    Seconds(1);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
}

TEST_F(Locomotion, TheRampLeadsOntoATrainAndTheHeroDropsOffItsEnd) {
    StartRun();
    Segment("    .  .  .\n    .  T  .\n    .  T  .\n    .  R  .\n", 6, 20);
    float top = 0;
    for (int i = 0; i < 90; ++i) {
        Frames(1);
        top = std::max(top, Y());
    }
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_GT(top, 4.0f);  // on the roof of the train
    ASSERT_TRUE(Until([&] { return Y() < 0.2f && hero->statusHero == StatusHero::run; }, 3));
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
}

// The world's pace from a slow start to the top speed (30 units a second at game speed 1, up to
// 1.5): at every pace the ramp carries the hero up, none of its steps is a wall.
TEST_F(Locomotion, TheRampCarriesTheHeroUpAtEveryPace) {
    for (float speed : {15.0f, 23.4f, 30.0f, 38.0f, 45.0f}) {
        SCOPED_TRACE(speed);
        StartRun();
        GameObject* segment = Segment("    .  .  .\n    .  T  .\n    .  T  .\n    .  R  .\n", 6, speed);
        float top = 0;
        for (int i = 0; i < int(180 / speed * 10); ++i) {
            Frames(1);
            top = std::max(top, Y());
        }
        EXPECT_EQ(Modules::statusGame, StatusGame::play);
        EXPECT_GT(top, 4.0f);
        engine::Destroy(segment);
        Frames(1);
    }
}

}  // namespace

namespace {

TEST_F(Locomotion, ABalloonLiftsTheHeroHoldsItAtHeightAndLandsItBackOnTheRoad) {
    hero->aniMoveUp = Clip("balloonUp", 1.5f);
    hero->aniMoveDown = Clip("balloonDown", 1.5f);
    hero->aniDriver = Clip("driver", 1.0f);
    hero->timeFlying = 1.0f;
    hero->speedBalloonFly = 40;  // 80 units a second: a short test flight
    StartRun();
    hero->RunFunctionItem(TypeItems::balloon, 4.6f, false);
    EXPECT_EQ(Modules::statusGame, StatusGame::flyScene);
    EXPECT_FLOAT_EQ(X(), 5);  // on the balloon's lane
    EXPECT_EQ(Modules::distanceEnemy, 2);
    float top = 0;
    ASSERT_TRUE(Until(
        [&] {
            top = std::max(top, Y());
            return hero->checkFalling;
        },
        5));
    EXPECT_NEAR(top, hero->balloonHeight, 0.01f);
    ASSERT_TRUE(Until([&] { return Modules::statusGame == StatusGame::play; }, 8))
        << "landed and back in play";
    EXPECT_LT(Y(), 0.2f);
    EXPECT_EQ(hero->statusHero, StatusHero::run);
}

}  // namespace
