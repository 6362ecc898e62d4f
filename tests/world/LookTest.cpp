// The blob shadow on real physics (ground found by a ray down, gaps, layers, page roots, the
// bonus road), the balloon flight's fog and backdrop, the wandering bend of the curved world,
// the traffic lights, the turning sky and the spinning decorations.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/ModulesTestSupport.h"
#include "platform/engine/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/CurvedWorldController.h"
#include "platform/render/SceneComponents.h"
#include "world/ChangeHeightFog.h"
#include "world/ChangeLightFence.h"
#include "world/CurvedController.h"
#include "world/RotateSkyBox.h"
#include "world/SceneLook.h"
#include "world/ShadowFixed.h"

using namespace engine;

namespace {

// Steps small scenes and checks what the visual components leave behind: a shadow disc's place,
// fog distances, bend values, lamp materials and rotations. Each fixture builds just enough
// objects for its component, and a test then changes an object or the static state in Modules,
// runs frames and reads the result. Since the components pick up status, page roots and settings
// from Modules, a test sets these before the frame that has to see them. Two tests also compare
// the hash of the game's random stream before and after, so that cosmetic draws cannot shift the
// numbers a run depends on.
class BlobShadow : public ModulesTest {
protected:
    void SetUp() override {
        ModulesTest::SetUp();
        // The layer has to exist before the Ground call below looks it up by name.
        Layers::Define(9, "Trel-Terrain");
        Modules::statusGame = StatusGame::play;
        Modules::containMainGame = CreateObject("ContainMainGame");
        Modules::containHighScore = CreateObject("ContainHighScore");
        // With the score page off, the main game page is the only active root, so the disc is
        // expected under that one until a test swaps them.
        Modules::containHighScore->SetActive(false);
        Ground({0, 0, 0}, Layers::NameToLayer("Trel-Terrain"));  // top at y 0.5, x from -10 to 10
        hero = CreateObject("Hero");
        hero->transform().SetPosition({0, 2, 0});
        shadow = hero->AddComponent<ShadowFixed>();
    }
    // Lays a slab 20 wide, 1 thick and 20 deep centred on `at`, so its surface is half a unit
    // above at.y and its edges are 10 away in x and z.
    GameObject* Ground(Vec3 at, int layer) {
        GameObject* go = CreateObject("Ground");
        go->layer = layer;
        go->transform().SetPosition(at);
        go->AddComponent<physics::BoxCollider>()->size = {20, 1, 20};
        return go;
    }
    void Frame() { world.Frame(Time::fixedDeltaTime); }
    // A disc that was never made and one that is switched off both count as not shown, so tests
    // that care which it is look at the pointer as well.
    bool Shown() const {
        const GameObject* disc = shadow->shadow.get();
        return disc && disc->activeSelf();
    }

    // Constructed with the fixture, before SetUp runs, so it already exists when the ground's
    // collider is added.
    physics::PhysicsWorld physics{world};
    GameObject* hero = nullptr;
    ShadowFixed* shadow = nullptr;
};

TEST_F(BlobShadow, LiesOnTheGroundBelowAndGoesOverAGap) {
    Frame();
    ASSERT_TRUE(Shown());
    GameObject* disc = shadow->shadow.get();
    EXPECT_EQ(disc->parent(), Modules::containMainGame.get());
    // The slab's top is at 0 + 1 / 2 = 0.5, so 0.6 puts the disc 0.1 above the surface.
    EXPECT_NEAR(disc->transform().position().y, 0.6f, 1e-4f);
    EXPECT_NE(disc->GetComponent<render::MeshRenderer>(), nullptr)
        << "a plain disc when the scene gives no blob";

    // x 5 and z 3 are still over the slab, and a height of 8 is still within reach of the ray, so
    // the disc has to follow the hero sideways.
    hero->transform().SetPosition({5, 8, 3});
    Frame();
    EXPECT_NEAR(disc->transform().position().x, 5.0f, 1e-4f);
    EXPECT_NEAR(disc->transform().position().z, 3.0f, 1e-4f);

    struct Case {
        const char* name;
        Vec3 hero;
        bool shown;
    };
    // The distance is measured from the slab's top at 0.5: a hero at 51 is 50.5 above it and loses
    // the shadow, one at 50.4 is 49.9 above it and keeps it. The slab ends at x 10, so x 30 has
    // nothing below.
    const Case cases[] = {
        {"over a gap", {30, 2, 0}, false},
        {"back over the ground", {0, 2, 0}, true},
        {"more than 50 above the ground", {0, 51, 0}, false},
        {"just within 50", {0, 50.4f, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hero->transform().SetPosition(c.hero);
        Frame();
        EXPECT_EQ(Shown(), c.shown);
        // Checked in the hidden cases too: losing the ground switches the disc off but does not
        // destroy it.
        EXPECT_EQ(shadow->shadow.get(), disc) << "one disc, reused";
    }
}

TEST_F(BlobShadow, OnlyTheTerrainLayerTakesAShadow) {
    // This slab spans x 30 to 50 while the terrain ends at x 10, so the only thing below the hero
    // is on the wrong layer.
    hero->transform().SetPosition({40, 2, 0});
    Ground({40, 0, 0}, 0);  // a barrier roof, say
    Frame();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(shadow->shadow.get(), nullptr) << "made only at the first ground hit";
}

TEST_F(BlobShadow, PageRootsBonusRoadAndRemoval) {
    // SetUp left the score page off, so from here both page roots are inactive and the disc has no
    // page to hang on, although there is ground below.
    Modules::containMainGame->SetActive(false);
    Frame();
    EXPECT_EQ(shadow->shadow.get(), nullptr) << "no page that shows a character on the ground";

    // The score page shows its own model: the disc hangs on that page.
    Modules::containHighScore->SetActive(true);
    Frame();
    ASSERT_TRUE(Shown());
    EXPECT_EQ(shadow->shadow->parent(), Modules::containHighScore.get());

    // The hero still stands over ground, so the status alone hides the disc, and going back to
    // play shows it again.
    Modules::statusGame = StatusGame::bonusEffect;
    Frame();
    EXPECT_FALSE(Shown());
    Modules::statusGame = StatusGame::play;
    Frame();
    EXPECT_TRUE(Shown());

    // No frame runs from here on: switching and removing the shadow have to take effect within the
    // call.
    shadow->SetActiveShadow(false);
    EXPECT_FALSE(Shown());
    shadow->RemoveShadow();
    EXPECT_EQ(shadow->shadow.get(), nullptr);
    shadow->RemoveShadow();  // nothing left: nothing happens
    // There is no disc left to switch on, and the call has to cope with that.
    shadow->SetActiveShadow(true);
}

TEST_F(BlobShadow, UsesTheScenesBlobWhenGiven) {
    GameObject* blob = world.CreateTemplate("Blob");
    CreateObject("Quad", blob);
    shadow->fakeShadow = blob;
    Frame();
    ASSERT_TRUE(Shown());
    // rfind with start position 0 matches only at the front of the name, so a copy may carry a
    // suffix after "Blob". The child count then shows that the template's contents were copied
    // along.
    EXPECT_EQ(shadow->shadow->name.rfind("Blob", 0), 0u);
    EXPECT_EQ(shadow->shadow->transform().childCount(), 1);
    EXPECT_EQ(shadow->shadow->transform().rotation(), Quat::Identity());
}

class HeightFog : public ModulesTest {
protected:
    void SetUp() override {
        ModulesTest::SetUp();
        hero = CreateObject("Hero");
        Modules::mainCharacter = hero;
        GameObject* camera = CreateObject("MainCamera");
        view = camera->AddComponent<render::SceneCamera>();
        view->fog = {true, Color::White(), 70, 130};
        fog = camera->AddComponent<ChangeHeightFog>();
        // A material of its own, as the component writes alpha and the transparent flag straight
        // into it.
        fog->matBGFakeCity = std::make_shared<render::Material>();
    }
    void Frame() { world.Frame(Time::fixedDeltaTime); }

    GameObject* hero = nullptr;
    render::SceneCamera* view = nullptr;
    ChangeHeightFog* fog = nullptr;
};

TEST_F(HeightFog, ClosesInAndFadesTheCityAsTheBalloonClimbs) {
    struct Case {
        float height;
        float start, end, alpha;
    };
    // The rows fit a factor of 1 - height / 50. At 25 it is 0.5, which gives 70 * 0.5 = 35, 130 *
    // 0.5 = 65 and alpha 0.5. At 50 and above it is 0, but the end stays at 30, so the fog keeps
    // some depth.
    const Case cases[] = {
        {0, 70, 130, 1},
        {25, 35, 65, 0.5f},
        {50, 0, 30, 0},
        {80, 0, 30, 0},
    };
    Modules::statusGame = StatusGame::flyScene;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        hero->transform().SetPosition({0, c.height, 0});
        Frame();
        EXPECT_NEAR(view->fog.start, c.start, 1e-3f);
        EXPECT_NEAR(view->fog.end, c.end, 1e-3f);
        EXPECT_NEAR(fog->matBGFakeCity->color.a, c.alpha, 1e-4f);
        EXPECT_EQ(fog->matBGFakeCity->transparent, c.alpha < 1) << "blended only while it fades";
    }

    // Outside the flight nothing moves; the landing puts the ground values back.
    Modules::statusGame = StatusGame::play;
    hero->transform().SetPosition({0, 25, 0});
    Frame();
    // The last row left the start at 0. In flight a height of 25 would give 35, so an unchanged 0
    // proves that the step was ignored.
    EXPECT_NEAR(view->fog.start, 0, 1e-3f);
    fog->ResetValue();
    EXPECT_FLOAT_EQ(view->fog.start, 70);
    EXPECT_FLOAT_EQ(view->fog.end, 130);
    EXPECT_EQ(fog->matBGFakeCity->color, Color::White());
    EXPECT_FALSE(fog->matBGFakeCity->transparent);

    // Switched off, it leaves the fog alone whatever the status.
    fog->SetEnabled(false);
    Modules::statusGame = StatusGame::flyScene;
    Frame();
    // The hero is still at height 25, where an enabled component would have moved the start to 35.
    EXPECT_FLOAT_EQ(view->fog.start, 70);
}

// ---- the curved world ----

class CurvedWorldDrift : public ModulesTest {
protected:
    void SetUp() override {
        ModulesTest::SetUp();
        GameObject* camera = CreateObject("MainCamera");
        view = camera->AddComponent<render::SceneCamera>();
        bend = CreateObject("CurvedWorld", camera);
        controller = bend->AddComponent<render::CurvedWorldController>();
        // All four start values lie strictly inside the ranges below, so a first small move cannot
        // hit a bound.
        controller->curve = {0.5f, -0.8f, 8, 8};
        drift = bend->AddComponent<CurvedController>();
        drift->minXBend = -1;
        drift->maxXBend = 1;
        drift->minYBend = -1;
        drift->maxYBend = 0;
        drift->minXBias = drift->minYBias = 0;
        drift->maxXBias = drift->maxYBias = 10;
        // A game speed of 1 leaves the drawn rates unscaled.
        Modules::speedGame = 1;
    }
    void Frame() { world.Frame(Time::fixedDeltaTime); }
    // Returns a copy, so a curve saved by a test stays as it was while later frames move the
    // controller's own.
    render::CurvedWorld Curve() const { return controller->curve; }

    render::SceneCamera* view = nullptr;
    GameObject* bend = nullptr;
    render::CurvedWorldController* controller = nullptr;
    CurvedController* drift = nullptr;
};

// Exact comparison on purpose: it has to prove that nothing moved at all, not even by a tiny rate
// that a tolerance would hide.
bool SameCurve(const render::CurvedWorld& a, const render::CurvedWorld& b) {
    return a.horizontalBend == b.horizontalBend && a.verticalBend == b.verticalBend &&
           a.horizontalBias == b.horizontalBias && a.verticalBias == b.verticalBias;
}

TEST_F(CurvedWorldDrift, DriftsOnlyInARunAndNeverTouchesTheRunsNumbers) {
    const render::CurvedWorld start = Curve();
    // Taken before the first frame and compared at the very end, so it covers the idle statuses,
    // the draw of the rates and the first move.
    const std::uint64_t gameStream = Random::StateHash();
    for (StatusGame status : {StatusGame::menu, StatusGame::start, StatusGame::over, StatusGame::flyScene}) {
        SCOPED_TRACE(int(status));
        Modules::statusGame = status;
        for (int i = 0; i < 20; ++i)
            Frame();
        EXPECT_TRUE(SameCurve(Curve(), start)) << "the world stands still outside a run";
        EXPECT_FALSE(drift->mesRunXBend);
    }
    EXPECT_TRUE(SameCurve(view->curve, start)) << "the camera draws the controller's bend";

    // The first step of a run draws the four rates and moves nothing; the next ones move.
    Modules::statusGame = StatusGame::play;
    Frame();
    EXPECT_TRUE(SameCurve(Curve(), start));
    EXPECT_TRUE(drift->mesRunXBend && drift->mesRunYBend && drift->mesRunXBias && drift->mesRunYBias);
    // This test leaves the rate ranges at their defaults, and with the game speed at 1 the drawn
    // values are those ranges unscaled.
    for (float rate : {drift->valueXBend, drift->valueYBend, drift->valueXBias, drift->valueYBias}) {
        EXPECT_GE(rate, -0.01f);
        EXPECT_LE(rate, 0.01f);
    }
    // Rates of at most 0.01 cannot carry any value to its bound here, so this step adds each rate
    // in full.
    Frame();
    EXPECT_NEAR(Curve().horizontalBend, start.horizontalBend + drift->valueXBend, 1e-6f);
    EXPECT_NEAR(Curve().verticalBias, start.verticalBias + drift->valueYBias, 1e-6f);
    EXPECT_TRUE(SameCurve(view->curve, Curve()));
    EXPECT_EQ(Random::StateHash(), gameStream) << "the bend draws from the cosmetic stream only";
}

TEST_F(CurvedWorldDrift, StopsAtABoundAndDrawsANewRateScaledByTheGameSpeed) {
    Modules::statusGame = StatusGame::play;
    Modules::speedGame = 2;
    drift->speedXBend = {0.3f, 0.3f};  // fixed, so the steps can be counted
    Frame();
    // 0.3 from the fixed range times the game speed of 2.
    EXPECT_FLOAT_EQ(drift->valueXBend, 0.6f) << "the rate grows with the game speed";
    Frame();  // 0.5 + 0.6 is past the upper bound 1
    EXPECT_FLOAT_EQ(Curve().horizontalBend, 1);
    // Reaching the bound clears the flag, which makes the next step draw a new rate instead of
    // moving.
    EXPECT_FALSE(drift->mesRunXBend);
    drift->speedXBend = {-0.25f, -0.25f};
    Frame();
    EXPECT_FLOAT_EQ(Curve().horizontalBend, 1) << "a new rate is drawn before it moves again";
    EXPECT_TRUE(drift->mesRunXBend);
    // The new rate is -0.25 * 2 = -0.5, so four steps take the bend from 1 to -1. In the other
    // four each new draw is negative again, so the value stays at the bound.
    for (int i = 0; i < 8; ++i)
        Frame();
    EXPECT_FLOAT_EQ(Curve().horizontalBend, -1) << "down to the lower bound and held there";
    // The other three values still drift at random, and the long run gives them time to meet their
    // bounds.
    for (int i = 0; i < 200; ++i) {
        Frame();
        const render::CurvedWorld c = Curve();
        ASSERT_GE(c.verticalBend, -1);
        ASSERT_LE(c.verticalBend, 0);
        ASSERT_GE(c.horizontalBias, 0);
        ASSERT_LE(c.verticalBias, 10);
    }
}

TEST_F(CurvedWorldDrift, TheSettingOffLeavesTheWorldFlatAndStill) {
    // Set before the first frame, because that is when the bending object is switched off.
    Modules::curvedWorld = 0;
    Modules::statusGame = StatusGame::play;
    Frame();
    EXPECT_FALSE(bend->activeSelf()) << "the bending object is made inactive before the first frame";
    EXPECT_TRUE(view->curve.isOff());
    for (int i = 0; i < 20; ++i)
        Frame();
    EXPECT_FALSE(drift->mesRunXBend);
    EXPECT_TRUE(view->curve.isOff());

    // Switched on again from the settings: it bends and, in a run, drifts.
    Modules::curvedWorld = 1;
    // Changing the setting is not enough here: the object was made inactive, so the test also
    // switches it back on, as the settings would.
    bend->SetActive(true);
    Frame();
    Frame();
    EXPECT_FALSE(view->curve.isOff());
    EXPECT_TRUE(drift->mesRunXBend);
}

// ---- traffic lights ----

class TrafficLight : public ModulesTest {
protected:
    // Builds a light that changes at a fixed one second. Without yellow the third material stays
    // unset, which makes it a two-colour light. `lamp` is overwritten by each call, so Colours
    // watches the light made last.
    ChangeLightFence* Light(bool yellow) {
        GameObject* pole = CreateObject("TrafficLight");
        lamp = pole->AddComponent<render::MeshRenderer>();
        auto* light = pole->AddComponent<ChangeLightFence>();
        light->lightRed = red;
        light->lightGreen = green;
        if (yellow) light->lightYellow = amber;
        light->timeChange = {1, 1};
        return light;
    }
    // The colours shown over `seconds`, one entry per change.
    std::vector<std::string> Colours(float seconds) {
        std::vector<std::string> seen;
        // Starting from the material on the lamp now means the first colour is not listed, and a
        // second call carries on where the first one stopped.
        const render::Material* last = lamp->material.get();
        // Adding 0.5 rounds to the nearest step count, so a quotient just under a whole number
        // does not lose a step.
        for (int i = 0; i < int(seconds / Time::fixedDeltaTime + 0.5f); ++i) {
            world.Frame(Time::fixedDeltaTime);
            if (lamp->material.get() != last) {
                last = lamp->material.get();
                seen.push_back(last == red.get() ? "red" : last == green.get() ? "green" : "yellow");
            }
        }
        return seen;
    }

    render::MaterialPtr red = std::make_shared<render::Material>(),
                        green = std::make_shared<render::Material>(),
                        amber = std::make_shared<render::Material>();
    render::MeshRenderer* lamp = nullptr;
};

TEST_F(TrafficLight, CyclesThroughItsColoursOneChangeAnInterval) {
    struct Case {
        bool yellow;
        std::vector<std::string> colours;
    };
    const Case cases[] = {
        {true, {"green", "yellow", "red", "green", "yellow", "red"}},
        {false, {"green", "red", "green", "red", "green", "red"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yellow ? "with yellow" : "without yellow");
        ChangeLightFence* light = Light(c.yellow);
        const std::uint64_t gameStream = Random::StateHash();
        // Changes fall at about 1, 2, 3, 4, 5 and 6 seconds. The extra half second keeps the count
        // at six even if the steps add up slightly unevenly.
        EXPECT_EQ(Colours(6.5f), c.colours);
        EXPECT_TRUE(light->lightRedNow);
        EXPECT_EQ(Random::StateHash(), gameStream) << "the lights draw from the cosmetic stream only";
        // The finished light is removed so that only the next case's light is left running.
        engine::Destroy(&light->gameObject());
    }
}

TEST_F(TrafficLight, WaitsARandomTimeWithinItsRange) {
    ChangeLightFence* light = Light(true);
    // Replaces the fixed second from Light before any frame has run, so the first wait is already
    // drawn from this range.
    light->timeChange = {5, 10};
    EXPECT_TRUE(Colours(4.9f).empty()) << "no change before the shortest time";
    // By 30 s three changes at least (none waits more than 10 s), six at most.
    const std::size_t changes = Colours(25.2f).size();
    // The two calls cover 4.9 + 25.2 = 30.1 seconds on one lamp. Three waits of 10 fit in that,
    // and a seventh change would need at least 7 * 5 = 35.
    EXPECT_GE(changes, 3u);
    EXPECT_LE(changes, 6u);
}

// ---- the sky and the spinning decorations ----

TEST_F(ModulesTest, TheSkyTurnsWithTheClockAndStandsStillAtLowEffects) {
    GameObject* sky = CreateObject("SkyBox");
    auto* turn = sky->AddComponent<RotateSkyBox>();
    turn->myMatSky = std::make_shared<render::Material>();
    turn->speed = 3;
    auto angle = [&] { return turn->myMatSky->GetFloat(render::Material::kRotation, -1); };
    auto run = [&](float seconds) {
        for (int i = 0; i < int(seconds * 60 + 0.5f); ++i)
            world.Frame(1 / 60.0f);
    };
    run(2);
    // The angle comes from the clock, not from adding up steps: about 2 s * 3 = 6 degrees. The
    // check against 5 makes sure the match is not between two values near zero.
    EXPECT_NEAR(angle(), float(Time::time) * 3, 1e-3f);
    EXPECT_GT(angle(), 5);

    struct Case {
        int effects;
        bool turns;
    };
    // The frozen case sits between two turning ones to show that the sky catches up. With a clock
    // from 0 the angle is 9 after 3 s, still 9 after 4 s, and 15 after 5 s, not 12.
    const Case cases[] = {{1, true}, {2, false}, {0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effects);
        Modules::reducedEffect = c.effects;
        const float before = angle();
        run(1);
        if (c.turns)
            EXPECT_NEAR(angle(), float(Time::time) * 3, 1e-3f) << "the angle of the current time";
        else
            EXPECT_EQ(angle(), before) << "frozen where it was";
    }
}

TEST_F(ModulesTest, ADecorationSpinsAboutItsOwnZAxisEveryFixedStep) {
    GameObject* vanes = CreateObject("Vanes");
    vanes->transform().SetLocalEulerAngles({0, 90, 0});  // facing sideways: z is its own
    vanes->AddComponent<RotateQuads>();
    for (int i = 0; i < 10; ++i)
        world.Frame(Time::fixedDeltaTime);
    // Multiplying on the right turns about the object's own z after the sideways turn; on the left
    // it would turn about the world's z. Ten steps of 0.02 s at 100 degrees a second make 20
    // degrees.
    const Quat expected = Quat::Euler({0, 90, 0}) * Quat::AngleAxis(20, Vec3::Forward());
    // Directions are compared instead of quaternions, since q and -q are the same rotation with
    // different numbers.
    const Vec3 up = vanes->transform().rotation() * Vec3::Up(), want = expected * Vec3::Up();
    EXPECT_NEAR(up.x, want.x, 1e-4f);
    EXPECT_NEAR(up.y, want.y, 1e-4f);
    EXPECT_NEAR(up.z, want.z, 1e-4f);
    EXPECT_NEAR(std::acos(up.y) * 180 / 3.14159265f, 20, 1e-2f) << "100 degrees a second for 0.2 s";
}

TEST_F(ModulesTest, TheSkyDomeStaysCentredOnTheCamera) {
    GameObject* camera = CreateObject("MainCamera");
    GameObject* sky = CreateObject("SkyBox");
    sky->AddComponent<SkyAroundCamera>()->target = camera;
    // Moved on all three axes, so a dome that ignored the camera's height would be caught.
    camera->transform().SetPosition({3, 40, -12});
    world.Frame(1 / 60.0f);
    EXPECT_EQ(sky->transform().position(), (Vec3{3, 40, -12}));
}

}  // namespace

namespace {

// A scene's look reaches the run camera and the cameras that draw its view for others (the
// race's small picture, a child of the run camera, inactive until a race): all clear to the
// look's sky, which the dome stops at the horizon for.
TEST_F(ModulesTest, ASceneLookColoursTheRunCameraAndTheCamerasUnderIt) {
    GameObject* run = CreateObject("MainCamera");
    auto* view = run->AddComponent<render::SceneCamera>();
    GameObject* small = CreateObject("CameraRender", run);
    auto* picture = small->AddComponent<render::SceneCamera>();
    // Inactive before the look is applied, so the test covers a camera that an active-only search
    // would pass over.
    small->SetActive(false);
    auto* look = run->AddComponent<SceneLook>();
    look->looks.resize(2);
    look->looks[1].sky = Color::FromRgba8(200, 150, 90);
    look->looks[1].light.color = Color::FromRgba8(250, 200, 160);

    // Index 1 is used so that the untouched default look at 0 cannot pass for the result. No frame
    // follows, so both cameras must have their colours when the call returns.
    look->Apply(1);
    for (const render::SceneCamera* camera : {view, picture}) {
        EXPECT_EQ(camera->clearColor, look->looks[1].sky);
        EXPECT_EQ(camera->fog.color, look->looks[1].sky);
        EXPECT_EQ(camera->light.color, look->looks[1].light.color);
    }
}

}  // namespace
