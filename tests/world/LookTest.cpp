// The blob shadow on real physics (ground found by a ray down, gaps, layers, page roots, the
// bonus road) and the balloon flight's fog and backdrop.
#include <gtest/gtest.h>

#include <memory>

#include "core/ModulesTestSupport.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/SceneComponents.h"
#include "world/ChangeHeightFog.h"
#include "world/ShadowFixed.h"

using namespace engine;

namespace {

class BlobShadow : public ModulesTest {
protected:
    void SetUp() override {
        ModulesTest::SetUp();
        Layers::Define(9, "Trel-Terrain");
        Modules::statusGame = StatusGame::play;
        Modules::containMainGame = CreateObject("ContainMainGame");
        Modules::containHighScore = CreateObject("ContainHighScore");
        Modules::containHighScore->SetActive(false);
        Ground({0, 0, 0}, Layers::NameToLayer("Trel-Terrain"));  // top at y 0.5, x from -10 to 10
        hero = CreateObject("Hero");
        hero->transform().SetPosition({0, 2, 0});
        shadow = hero->AddComponent<ShadowFixed>();
    }
    GameObject* Ground(Vec3 at, int layer) {
        GameObject* go = CreateObject("Ground");
        go->layer = layer;
        go->transform().SetPosition(at);
        go->AddComponent<physics::BoxCollider>()->size = {20, 1, 20};
        return go;
    }
    void Frame() { world.Frame(Time::fixedDeltaTime); }
    bool Shown() const {
        const GameObject* disc = shadow->shadow.get();
        return disc && disc->activeSelf();
    }

    physics::PhysicsWorld physics{world};
    GameObject* hero = nullptr;
    ShadowFixed* shadow = nullptr;
};

TEST_F(BlobShadow, LiesOnTheGroundBelowAndGoesOverAGap) {
    Frame();
    ASSERT_TRUE(Shown());
    GameObject* disc = shadow->shadow.get();
    EXPECT_EQ(disc->parent(), Modules::containMainGame.get());
    EXPECT_NEAR(disc->transform().position().y, 0.6f, 1e-4f);
    EXPECT_NE(disc->GetComponent<render::MeshRenderer>(), nullptr)
        << "a plain disc when the scene gives no blob";

    hero->transform().SetPosition({5, 8, 3});
    Frame();
    EXPECT_NEAR(disc->transform().position().x, 5.0f, 1e-4f);
    EXPECT_NEAR(disc->transform().position().z, 3.0f, 1e-4f);

    struct Case {
        const char* name;
        Vec3 hero;
        bool shown;
    };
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
        EXPECT_EQ(shadow->shadow.get(), disc) << "one disc, reused";
    }
}

TEST_F(BlobShadow, OnlyTheTerrainLayerTakesAShadow) {
    hero->transform().SetPosition({40, 2, 0});
    Ground({40, 0, 0}, 0);  // a barrier roof, say
    Frame();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(shadow->shadow.get(), nullptr) << "made only at the first ground hit";
}

TEST_F(BlobShadow, PageRootsBonusRoadAndRemoval) {
    Modules::containMainGame->SetActive(false);
    Frame();
    EXPECT_EQ(shadow->shadow.get(), nullptr) << "no page that shows a character on the ground";

    // The score page shows its own model: the disc hangs on that page.
    Modules::containHighScore->SetActive(true);
    Frame();
    ASSERT_TRUE(Shown());
    EXPECT_EQ(shadow->shadow->parent(), Modules::containHighScore.get());

    Modules::statusGame = StatusGame::bonusEffect;
    Frame();
    EXPECT_FALSE(Shown());
    Modules::statusGame = StatusGame::play;
    Frame();
    EXPECT_TRUE(Shown());

    shadow->SetActiveShadow(false);
    EXPECT_FALSE(Shown());
    shadow->RemoveShadow();
    EXPECT_EQ(shadow->shadow.get(), nullptr);
    shadow->RemoveShadow();  // nothing left: nothing happens
    shadow->SetActiveShadow(true);
}

TEST_F(BlobShadow, UsesTheScenesBlobWhenGiven) {
    GameObject* blob = world.CreateTemplate("Blob");
    CreateObject("Quad", blob);
    shadow->fakeShadow = blob;
    Frame();
    ASSERT_TRUE(Shown());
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
    }

    // Outside the flight nothing moves; the landing puts the ground values back.
    Modules::statusGame = StatusGame::play;
    hero->transform().SetPosition({0, 25, 0});
    Frame();
    EXPECT_NEAR(view->fog.start, 0, 1e-3f);
    fog->ResetValue();
    EXPECT_FLOAT_EQ(view->fog.start, 70);
    EXPECT_FLOAT_EQ(view->fog.end, 130);
    EXPECT_EQ(fog->matBGFakeCity->color, Color::White());

    // Switched off, it leaves the fog alone whatever the status.
    fog->SetEnabled(false);
    Modules::statusGame = StatusGame::flyScene;
    Frame();
    EXPECT_FLOAT_EQ(view->fog.start, 70);
}

}  // namespace
