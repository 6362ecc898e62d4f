// The streaming world drawn on a real GL context, saved under screenshots/ and checked for what
// a player must see, within the draw-call budget: each ordinary scene and the bonus road from the
// run camera (world-scene-N, world-bonus), a tunnel from inside (world-tunnel), a jetpack flight
// over floating coins (world-flight), a scene change in a run (world-change-before, -after), the
// same frame with the curved world on and off (world-curved-on, -off) and the sky dome looked at
// (world-sky, world-sky-turned).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "content/TerrainContent.h"
#include "content/WorldLookContent.h"
#include "core/Modules.h"
#include "platform/engine/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Image.h"
#include "platform/render/RenderTestSupport.h"
#include "platform/render/SceneComponents.h"
#include "platform/render/SceneRenderer.h"
#include "world/CreatePoolTerrains.h"
#include "world/ItemInformation.h"
#include "world/SceneLook.h"
#include "world/SegmentBuilder.h"
#include "world/SegmentModels.h"
#include "world/TerrainController.h"
#include "world/TerrainInformation.h"

namespace {

class WorldShots : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        window = render::test::OpenHiddenWindow(480, 800);
        if (!window) return;
        renderer = render::GlRenderer::Create(*window);
        if (!renderer) return;
        world = std::make_unique<engine::World>();
        physics = std::make_unique<physics::PhysicsWorld>(*world);
        engine::GameObject* poolObject = engine::CreateObject("PoolTerrains");
        pool = poolObject->AddComponent<CreatePoolTerrains>();
        report = content::LoadTerrainContent(*pool);
        Modules::poolTerrains = poolObject;
        pool->CallStart();
        for (int i = 0; i < 2000 && pool->GetPercent() < 1; ++i)
            world->Frame(1 / 60.0f);
        engine::GameObject* camera = engine::CreateObject("MainCamera");
        camera->transform().SetLocalPosition({0, 9, -14});
        camera->transform().SetLocalEulerAngles({18, 0, 0});
        auto* view = camera->AddComponent<render::SceneCamera>();
        view->clearColor = engine::Color::FromRgba8(120, 170, 230);
        view->fog = {true, view->clearColor, 70, 130};
        terrain = camera->AddComponent<TerrainController>();
        terrain->listIndexScenesNormal = report.normalScenes;
        terrain->listIndexScenesBonus = report.bonusScenes;
        WorldShots::view = view;
        auto* look = camera->AddComponent<SceneLook>();
        for (const std::string& name : report.sceneLooks) {
            SceneLook::Look l;
            const segments::LookSky& sky = segments::SegmentModels::Sky(name);
            l.sky = sky.sky;
            l.light.color = sky.light;
            l.light.ambient = sky.ambient;
            look->looks.push_back(l);
        }
        scene = std::make_unique<render::SceneRenderer>(renderer.get());
        world->Frame(1 / 60.0f);
    }
    static void TearDownTestSuite() {
        scene.reset();
        physics.reset();
        world.reset();
        renderer.reset();
        window.reset();
        Modules::poolTerrains = nullptr;
        Modules::useRocket = false;
        Modules::statusGame = StatusGame::menu;
    }
    void SetUp() override {
        KD_SKIP_WITHOUT_GL(window, "GL 3.3 core");
        ASSERT_TRUE(renderer) << "the window opened but the renderer could not be built";
        ASSERT_TRUE(report.errors.empty()) << report.errors.front();
    }

    // Streams `scene` from sequence position `position`, its first segment centred on the hero.
    static void StreamFrom(int scene, int position, int frames = 20) {
        Modules::indexTypeTerrain = scene;
        Modules::indexRunTerrain = position;
        Modules::pointRunTerrain = 0;
        Modules::listCodeTerrain.clear();
        Modules::gameGuide = "NO";
        terrain->ResetTerrain();
        for (int i = 0; i < frames; ++i)
            world->Frame(1 / 60.0f);
    }
    // The first position of `scene` whose segment passes `test`.
    template <class Test>
    static int PositionOf(int scene, Test test) {
        const auto& instances = pool->listUseTerrain[std::size_t(scene)].listTerrain;
        for (std::size_t p = 0; p < instances.size(); ++p)
            if (test(*instances[p])) return int(p);
        return -1;
    }
    static std::array<float, 3> Rgb(engine::Color c) { return {c.r, c.g, c.b}; }
    static std::array<float, 3> SkyOf(int scene) {
        return Rgb(segments::SegmentModels::Sky(report.sceneLooks[std::size_t(scene)]).sky);
    }

    // Draws the current world and checks the picture; returns the draw calls.
    static int Shoot(const std::string& name) {
        last = {};
        const render::PixelSize size = window->DrawableSize();
        renderer->BeginFrame(size.width, size.height);
        scene->Draw(*world);
        render::test::Frame frame = render::test::Capture(*renderer);
        renderer->EndFrame();
        std::filesystem::create_directories(KD_SCREENSHOT_DIR);
        render::Image image;
        image.width = frame.width;
        image.height = frame.height;
        image.channels = 4;
        image.pixels = frame.rgba;
        EXPECT_TRUE(image.SavePng(std::string(KD_SCREENSHOT_DIR) + "/" + name + ".png"));
        // Sky at the top, the road under the camera, and more than a couple of colours in all.
        std::set<int> colours;
        for (int y = 0; y < frame.height; y += 8)
            for (int x = 0; x < frame.width; x += 8) {
                render::test::Rgba c = frame.At(x, y);
                colours.insert((c[0] / 16) << 8 | (c[1] / 16) << 4 | (c[2] / 16));
            }
        EXPECT_GT(colours.size(), 6u) << name << " shows almost nothing";
        // The track under the camera: rails, sleepers and lines, not one flat colour.
        std::set<int> ground;
        for (int y = 600; y < frame.height; y += 4)
            for (int x = 0; x < frame.width; x += 4) {
                render::test::Rgba c = frame.At(x, y);
                ground.insert((c[0] / 16) << 8 | (c[1] / 16) << 4 | (c[2] / 16));
            }
        EXPECT_GT(ground.size(), 4u) << name << ": the ground under the camera is bare";
        last = frame;
        return renderer->Stats().drawCalls;
    }
    static int Brightness(render::test::Rgba c) { return c[0] + c[1] + c[2]; }
    // Pixels that differ clearly between two pictures, in rows y0 to y1.
    static int Changed(const render::test::Frame& a, const render::test::Frame& b, int y0, int y1) {
        int count = 0;
        for (int y = y0; y < y1; y += 2)
            for (int x = 0; x < a.width; x += 2) {
                const render::test::Rgba p = a.At(x, y), q = b.At(x, y);
                count += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 60;
            }
        return count;
    }
    // Pixels of a coin's gold in the last picture.
    static int GoldPixels() {
        int gold = 0;
        for (int y = 0; y < last.height; y += 2)
            for (int x = 0; x < last.width; x += 2) {
                const render::test::Rgba c = last.At(x, y);
                gold += c[0] > 190 && c[1] > 140 && c[2] < 110 && c[0] - c[2] > 110;
            }
        return gold;
    }

    static inline std::unique_ptr<render::Window> window;
    static inline std::unique_ptr<render::GlRenderer> renderer;
    static inline std::unique_ptr<engine::World> world;
    static inline std::unique_ptr<physics::PhysicsWorld> physics;
    static inline std::unique_ptr<render::SceneRenderer> scene;
    static inline CreatePoolTerrains* pool = nullptr;
    static inline TerrainController* terrain = nullptr;
    static inline content::TerrainContentReport report;
    static inline render::SceneCamera* view = nullptr;
    static inline render::test::Frame last;
};

}  // namespace

TEST_F(WorldShots, EachOrdinarySceneAndTheBonusRoad) {
    ASSERT_GE(report.normalScenes.size(), 5u);
    std::set<int> skies;
    for (int sceneIndex : report.normalScenes) {
        StreamFrom(sceneIndex, 0);
        int calls = Shoot("world-scene-" + std::to_string(sceneIndex));
        EXPECT_LE(calls, 150) << "scene " << sceneIndex;
        // Each scene under its own sky.
        EXPECT_TRUE(render::test::ColorNear(last.At(240, 4), SkyOf(sceneIndex), 3)) << "scene " << sceneIndex;
        const render::test::Rgba top = last.At(240, 4);
        skies.insert(top[0] << 16 | top[1] << 8 | top[2]);
        std::printf("scene %d (%s): %d draw calls\n", sceneIndex,
                    report.sceneLooks[std::size_t(sceneIndex)].c_str(), calls);
    }
    EXPECT_EQ(skies.size(), report.normalScenes.size());
    ASSERT_FALSE(report.bonusScenes.empty());
    terrain->SetBonusScene();
    for (int i = 0; i < 20; ++i)
        world->Frame(1 / 60.0f);
    EXPECT_LE(Shoot("world-bonus"), 150);
}

// The run camera inside a tunnel: under the ceiling and between the walls, with the lit inside
// and the bright mouth ahead, not a wall of grey.
TEST_F(WorldShots, ATunnelFromInside) {
    const int scene = report.normalScenes[0];
    const int tunnel =
        PositionOf(scene, [](engine::GameObject& t) { return t.FindChild("Roof") != nullptr; });
    ASSERT_GE(tunnel, 0);
    StreamFrom(scene, tunnel);
    const engine::GameObject* segment = terrain->listShowTerrain.front().get();
    const float half = 0.5f * segment->GetComponent<TerrainInformation>()->lengthTerrain;
    const engine::Vec3 eye = view->transform().position();
    ASSERT_LT(eye.y, segments::kTunnelCeiling);
    ASSERT_GT(eye.z, segment->transform().position().z - half) << "the camera must stand inside the tunnel";
    EXPECT_LE(Shoot("world-tunnel"), 150);
    // The ceiling above, darker than the mouth far ahead where the day comes in.
    const int ceiling = Brightness(last.At(240, 30));
    int mouth = 0;
    for (int y = 150; y < 330; y += 6)
        mouth = std::max(mouth, Brightness(last.At(240, y)));
    EXPECT_GT(mouth, ceiling + 120) << "ceiling " << ceiling << ", mouth " << mouth;
    // The lamps along the walls and under the ceiling stand out.
    int lamps = 0;
    for (int y = 0; y < last.height; y += 2)
        for (int x = 0; x < last.width; x += 2) {
            const render::test::Rgba c = last.At(x, y);
            lamps += c[0] > 235 && c[1] > 210 && c[2] > 140 && c[2] < 200;
        }
    EXPECT_GT(lamps, 20);
}

// A jetpack flight: the camera high over the track and the floating coins shown ahead.
TEST_F(WorldShots, AFlightOverCoins) {
    const int scene = report.normalScenes[0];
    const int coins = PositionOf(scene, [](engine::GameObject& t) {
        std::vector<ItemInformation*> items;
        t.GetComponentsInChildren(items, true);
        return std::any_of(items.begin(), items.end(), [](auto* i) { return i->heightItem; });
    });
    ASSERT_GE(coins, 0);
    Modules::statusGame = StatusGame::play;
    Modules::useRocket = true;
    Modules::speedGame = 0.05f;
    StreamFrom(scene, coins, 40);
    const engine::Vec3 ground = view->transform().position();
    view->transform().SetPosition({0, segments::kFlightHeight + 9.5f, -13.5f});
    Shoot("world-flight");
    view->transform().SetPosition(ground);
    Modules::useRocket = false;
    Modules::statusGame = StatusGame::menu;
    Modules::speedGame = 0.78f;
    EXPECT_GT(GoldPixels(), 40);
}

// The balloon's scene change: the city while running, then the next scene under its own sky.
TEST_F(WorldShots, ASceneChangeInARun) {
    const int from = report.normalScenes[0];
    int to = -1;
    for (int s : report.normalScenes)
        if (report.sceneLooks[std::size_t(s)] == "night") to = s;
    ASSERT_GE(to, 0);
    Modules::statusGame = StatusGame::play;
    Modules::speedGame = 0.78f;
    StreamFrom(from, 0, 60);
    Shoot("world-change-before");
    EXPECT_TRUE(render::test::ColorNear(last.At(240, 4), SkyOf(from), 3));
    terrain->SetNewScene(to);
    for (int i = 0; i < 60; ++i)
        world->Frame(1 / 60.0f);
    EXPECT_LE(Shoot("world-change-after"), 150);
    Modules::statusGame = StatusGame::menu;
    EXPECT_EQ(terrain->indexScenesNow, to);
    EXPECT_TRUE(render::test::ColorNear(last.At(240, 4), SkyOf(to), 3));
}

// The curved world's bend in the same frame drawn on and off, and the sky dome: a gradient
// deeper overhead than at the horizon, with clouds that move round when the sky turns.
TEST_F(WorldShots, TheCurvedWorldOnAndOffAndTheSky) {
    const int scene = report.normalScenes[0];
    Modules::curvedWorld = 1;
    engine::GameObject* camera = &view->gameObject();
    engine::GameObject* bend = content::BuildCurvedWorld(*camera);
    const content::SkyDome sky = content::BuildSkyDome(nullptr, camera, report.sceneLooks);
    StreamFrom(scene, 0, 30);
    Shoot("world-curved-on");
    const render::test::Frame curved = last;
    EXPECT_FALSE(view->curve.isOff());
    bend->SetActive(false);  // as the settings' switch does
    EXPECT_TRUE(view->curve.isOff());
    Shoot("world-curved-off");
    // The road and the roadside far ahead move; the near track under the camera hardly does.
    EXPECT_GT(Changed(curved, last, 0, 500), 3000) << "the world no longer bends away";
    EXPECT_LT(Changed(curved, last, 700, last.height), Changed(curved, last, 0, 500) / 4);

    // Looking up over the city: the sky dome's gradient and its clouds.
    const engine::Quat level = view->transform().localRotation();
    view->transform().SetLocalEulerAngles({-14, 0, 0});
    world->Frame(1 / 60.0f);  // the dome follows the camera
    Shoot("world-sky");
    const render::test::Frame up = last;
    const std::array<float, 3> horizon = SkyOf(scene);
    const render::test::Rgba top = up.At(240, 4);
    EXPECT_FALSE(render::test::ColorNear(top, horizon, 12)) << "the sky is deeper overhead";
    EXPECT_LT(Brightness(top), int((horizon[0] + horizon[1] + horizon[2]) * 255));
    int cloud = 0;
    for (int y = 0; y < up.height / 2; y += 2)
        for (int x = 0; x < up.width; x += 2)
            cloud += Brightness(up.At(x, y)) > 690;
    EXPECT_GT(cloud, 200) << "clouds above the city";
    sky.material->SetFloat(render::Material::kRotation, 12);
    Shoot("world-sky-turned");
    EXPECT_GT(Changed(up, last, 0, up.height / 2), 300) << "the clouds move when the sky turns";

    view->transform().SetLocalRotation(level);
    engine::Destroy(sky.root);
    engine::Destroy(bend);
    world->Frame(1 / 60.0f);
    EXPECT_TRUE(view->curve.isOff());
}
