// The main camera: no follow before the menu animation ends, the smoothed follow with its
// offset and angles, the roof rule, parking, the return to the menu, and the shake of a crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "core/ModulesTestSupport.h"
#include "hero/CameraController.h"
#include "hero/HeroController.h"
#include "platform/engine/Animator.h"
#include "platform/render/SceneComponents.h"

using namespace engine;

namespace {

class Camera : public ModulesTest {
protected:
    // The hero is stored in Modules::mainCharacter before the camera is created. The follow tests
    // later expect the camera to have taken exactly that object as its target.
    void SetUp() override {
        ModulesTest::SetUp();
        Modules::statusGame = StatusGame::play;
        GameObject* heroObject = CreateObject("Hero");
        hero = heroObject->AddComponent<HeroController>();
        Modules::mainCharacter = heroObject;

        GameObject* go = CreateObject("MainCamera");
        animator = go->AddComponent<Animator>();
        auto menu = std::make_shared<AnimatorController>();
        menu->entryState = "CameraMenuIdle";
        menu->AddState("CameraMenuIdle", 1, true);
        menu->AddState("CameraMenuRun", 1, true);
        // The trigger is the way out of the idle state. Until a test sets it, the menu run never
        // plays and the follow must not begin.
        menu->AddTransition("CameraMenuIdle", "TriPlay", "CameraMenuRun");
        animator->controller = menu;
        cam = go->AddComponent<CameraController>();
    }

    // Runs the world in steps of 0.02 s. Adding 0.5 before the cut to int rounds to the nearest
    // count, so a quotient such as 9.9999 still gives 10 frames.
    void Seconds(float s) {
        for (int i = 0; i < int(s / 0.02f + 0.5f); ++i)
            world.Frame(0.02f);
    }
    // Starts following: the menu animation reaches its end.
    void StartFollowing() {
        // A failed ASSERT returns from this helper only; the calling test carries on after it.
        animator->SetTrigger("TriPlay");
        Seconds(0.2f);
        ASSERT_TRUE(cam->mesStartFollow);
    }
    Vec3 Where() const { return cam->transform().position(); }
    // The default tolerance allows for a smoothed follow that only closes in on its target. Checks
    // of a camera that is placed outright pass a tighter one.
    static void ExpectNear(Vec3 a, Vec3 b, float tolerance = 1e-2f) {
        EXPECT_NEAR(a.x, b.x, tolerance);
        EXPECT_NEAR(a.y, b.y, tolerance);
        EXPECT_NEAR(a.z, b.z, tolerance);
    }

    HeroController* hero = nullptr;
    Animator* animator = nullptr;
    CameraController* cam = nullptr;
};

TEST_F(Camera, WaitsForTheMenuAnimationThenFollowsWithTheRestingOffset) {
    cam->CallStart();
    const Vec3 rest = Where();
    ExpectNear(rest, cam->originPoint);
    hero->transform().SetPosition({5, 3, 0});
    Seconds(2);
    EXPECT_FALSE(cam->mesStartFollow);
    // Compared exactly: with the hero moved away and two seconds gone, the camera must not have
    // drifted at all.
    EXPECT_EQ(Where(), rest);

    StartFollowing();
    // The follow switches the animator off, so a test that goes back to the menu has to enable it
    // again.
    EXPECT_FALSE(animator->enabled());
    EXPECT_EQ(cam->objectFollow.get(), &hero->gameObject());
    EXPECT_EQ(cam->originDeltaPoint, cam->originPoint);
    Seconds(3);
    ExpectNear(Where(), Vec3(5, 3, 0) + cam->originPoint);
    ExpectNear(cam->transform().eulerAngles(), cam->originAngle);

    // Smoothed, not snapped: a lane change is caught up over a few frames.
    hero->transform().SetPosition({-5, 3, 0});
    Seconds(0.02f);
    // The hero jumped 10 units, from x = 5 to -5. After one step the camera must have covered less
    // than 9 of them.
    EXPECT_GT(Where().x, -4.0f);
    Seconds(3);
    EXPECT_NEAR(Where().x, -5.0f, 1e-2f);
}

TEST_F(Camera, RoofRuleKeepsTheCameraLowUnderACeiling) {
    struct Case {
        const char* name;
        float heroY;
        bool roof;  // no roof: the head start is allowed
        bool rocket, flyScene, bonusHidden;
        float cameraY;
    };
    const float up = 9.5f;  // the resting offset's height
    // On the road the camera is lowered by (heroY + 1) / 2.5: 2 at height 4, and 5.6 at height 13,
    // which gives 13 + 9.5 - 5.6 = 16.9. At 14 the full offset is back at once, not by degrees.
    // Under the road 20.7 takes the place of 1, so height -10 lowers it by 4.28.
    const Case cases[] = {
        {"roof, height 4 on the road: 2 lower", 4, true, false, false, false, 4 + up - 2},
        {"roof, height 14: rule ends", 14, true, false, false, false, 14 + up},
        {"roof, height 13", 13, true, false, false, false, 13 + up - 14 / 2.5f},
        {"roof, under the road", -10, true, false, false, false, -10 + up - (-10 + 20.7f) / 2.5f},
        {"no roof", 4, false, false, false, false, 4 + up},
        {"roof, jetpack", 4, true, true, false, false, 4 + up},
        {"roof, balloon flight", 4, true, false, true, false, 4 + up},
        {"roof, hidden for the bonus road", 4, true, false, false, true, 4 + up},
    };
    StartFollowing();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rule has no flag of its own: a roof is expressed as the head start not being
        // allowed.
        Modules::allowUseHoverbike = !c.roof;
        Modules::useRocket = c.rocket;
        Modules::statusGame = c.flyScene ? StatusGame::flyScene : StatusGame::play;
        hero->hideMeshBonus = c.bonusHidden;
        hero->transform().SetPosition({0, c.heroY, 0});
        // The cases share one camera, so each starts where the last one ended. Four seconds let
        // the smoothing settle within the tolerance.
        Seconds(4);
        EXPECT_NEAR(Where().y, c.cameraY, 2e-2f);
        EXPECT_EQ(cam->deltaPoint, cam->originPoint) << "the offset itself is never changed";
    }
}

TEST_F(Camera, ParkedUntilStartAllowFollowThenFollowsFromThere) {
    StartFollowing();
    Seconds(2);
    // The last two arguments are the wait before following, 1.5 s, and the smoothing time used
    // from then on.
    cam->SetPointAngle({0, 19.5f, -5.5f}, {25, 0, 0}, 1.5f, 1.0f);
    ExpectNear(Where(), {0, 19.5f, -5.5f}, 1e-4f);
    ExpectNear(cam->transform().eulerAngles(), {25, 0, 0}, 1e-3f);
    EXPECT_FLOAT_EQ(cam->timeFollow, 1.0f);

    hero->transform().SetPosition({5, 0, 0});
    // Changed while the camera is parked. It must not move it now, but it adds 3 to the height
    // once the follow is running.
    cam->UpdateDeltaPoint({0, 3, 0});
    // 1.4 s is just inside the 1.5 s wait; the 0.2 s that follow carry it past the end.
    Seconds(1.4f);
    ExpectNear(Where(), {0, 19.5f, -5.5f}, 1e-4f);
    Seconds(0.2f);
    EXPECT_TRUE(cam->allowFollow);
    EXPECT_GT(Where().x, 0.0f);
    cam->ResetTimeFollow();
    Seconds(4);
    ExpectNear(Where(), Vec3(5, 3, 0) + cam->originPoint);
    cam->ResetDeltaPoint();
    Seconds(4);
    ExpectNear(Where(), Vec3(5, 0, 0) + cam->originPoint);
}

TEST_F(Camera, BackOnTheMenuItRestsAndWaitsForTheAnimationAgain) {
    StartFollowing();
    hero->transform().SetPosition({5, 0, 0});
    // A value far from the resting 0.25, so the check after CallStart proves that it was reset.
    cam->timeFollow = 0.01f;
    Seconds(2);
    cam->CallStart();
    EXPECT_FLOAT_EQ(cam->timeFollow, 0.25f);
    ExpectNear(Where(), cam->originPoint, 1e-4f);
    // The earlier follow left the animator disabled and out of the idle state. Both must be
    // undone, or the trigger in StartFollowing would have no transition to take.
    animator->SetEnabled(true);
    animator->Play("CameraMenuIdle");
    Seconds(2);
    ExpectNear(Where(), cam->originPoint, 1e-4f);
    EXPECT_FALSE(cam->mesStartFollow);
    StartFollowing();
    Seconds(3);
    ExpectNear(Where(), Vec3(5, 0, 0) + cam->originPoint);
}

TEST_F(Camera, AShakeMovesOnlyThePictureAndFadesOutWithinAFewTenthsOfASecond) {
    auto* view = cam->gameObject().AddComponent<render::SceneCamera>();
    StartFollowing();
    // The follow has to settle first, or its own motion would break the tight check on the
    // camera's position during the shake.
    Seconds(3);
    const Vec3 still = Where();
    cam->StartShake();
    float largestEarly = 0, largestLate = 0;
    for (int frame = 0; frame < 30; ++frame) {
        world.Frame(0.02f);
        const float size = view->viewOffset.Length();
        // The first five frames, 0.1 s, go into one maximum and the remaining 25 into the other,
        // so the fading can be judged by comparing the two.
        float& largest = frame < 5 ? largestEarly : largestLate;
        largest = std::max(largest, size);
        if (frame >= 5 && frame < 10) {
            EXPECT_LT(size, largestEarly) << "it dies away, frame " << frame;
        }
        ExpectNear(Where(), still, 1e-4f);  // the camera itself stays where the follow puts it
    }
    EXPECT_GT(largestEarly, 0.05f) << "the jolt is visible";
    EXPECT_LT(largestEarly, 0.3f) << "and small";
    // Thirty frames are 0.6 s. The offset must be exactly zero by then, so no small shift stays in
    // the picture.
    EXPECT_EQ(view->viewOffset, Vec3{}) << "over after " << CameraController::kShakeSeconds << " s";
    EXPECT_LT(largestLate, largestEarly);
    // At the very end of the shake and before its start the offset is exactly zero, not merely
    // small.
    EXPECT_EQ(CameraController::ShakeOffset(CameraController::kShakeSeconds), Vec3{});
    EXPECT_EQ(CameraController::ShakeOffset(-0.01f), Vec3{});
}

}  // namespace
