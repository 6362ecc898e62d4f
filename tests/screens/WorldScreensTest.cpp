// The streaming world drawn on a real GL context: each ordinary scene and the bonus road from
// the menu camera, saved as screenshots/world-scene-N.png and screenshots/world-bonus.png, and
// checked for a picture (ground and sky both present) within the draw-call budget.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "content/TerrainContent.h"
#include "core/Modules.h"
#include "platform/engine/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Image.h"
#include "platform/render/RenderTestSupport.h"
#include "platform/render/SceneComponents.h"
#include "platform/render/SceneRenderer.h"
#include "world/CreatePoolTerrains.h"
#include "world/TerrainController.h"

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
    }
    void SetUp() override {
        KD_SKIP_WITHOUT_GL(window, "GL 3.3 core");
        ASSERT_TRUE(renderer) << "the window opened but the renderer could not be built";
        ASSERT_TRUE(report.errors.empty()) << report.errors.front();
    }

    // Draws the current world and checks the picture; returns the draw calls.
    static int Shoot(const std::string& name) {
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
        EXPECT_TRUE(render::test::ColorNear(frame.At(240, 4), {120 / 255.f, 170 / 255.f, 230 / 255.f}, 3))
            << name;
        EXPECT_FALSE(render::test::ColorNear(frame.At(240, 790), {120 / 255.f, 170 / 255.f, 230 / 255.f}, 12))
            << name;
        return renderer->Stats().drawCalls;
    }

    static inline std::unique_ptr<render::Window> window;
    static inline std::unique_ptr<render::GlRenderer> renderer;
    static inline std::unique_ptr<engine::World> world;
    static inline std::unique_ptr<physics::PhysicsWorld> physics;
    static inline std::unique_ptr<render::SceneRenderer> scene;
    static inline CreatePoolTerrains* pool = nullptr;
    static inline TerrainController* terrain = nullptr;
    static inline content::TerrainContentReport report;
};

}  // namespace

TEST_F(WorldShots, EachOrdinarySceneAndTheBonusRoad) {
    ASSERT_GE(report.normalScenes.size(), 3u);
    for (int sceneIndex : report.normalScenes) {
        Modules::indexTypeTerrain = sceneIndex;
        Modules::indexRunTerrain = 0;
        Modules::pointRunTerrain = 0;
        Modules::listCodeTerrain.clear();
        Modules::gameGuide = "NO";
        terrain->ResetTerrain();
        for (int i = 0; i < 20; ++i)
            world->Frame(1 / 60.0f);
        int calls = Shoot("world-scene-" + std::to_string(sceneIndex));
        EXPECT_LE(calls, 150) << "scene " << sceneIndex;
        std::printf("scene %d: %d draw calls\n", sceneIndex, calls);
    }
    ASSERT_FALSE(report.bonusScenes.empty());
    terrain->SetBonusScene();
    for (int i = 0; i < 20; ++i)
        world->Frame(1 / 60.0f);
    EXPECT_LE(Shoot("world-bonus"), 150);
}
