// The drawn frame of a run view at 480 x 800 under the software renderer with two threads (draw
// and finish, no swap): scene 0 streaming at top speed from a close camera (BM_GlRunView), and
// each ordinary scene as the player sees it (BM_GlRunViewScene).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "content/TerrainContent.h"
#include "core/Modules.h"
#include "platform/engine/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/SceneComponents.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Window.h"
#include "world/CreatePoolTerrains.h"
#include "world/SegmentModels.h"
#include "world/TerrainController.h"

// Everything up to the timed loop is set-up: a hidden window, the filled terrain pool, a camera
// with the terrain controller, and a run already at speed. The loop then times one simulation step
// together with drawing that frame, so the result covers both.
static void BM_GlRunView(benchmark::State& state) {
    // Set before the window exists, because Mesa reads it while the GL context is being made. The
    // last argument 0 keeps a value already in the environment, so the thread count can be chosen
    // from outside.
    setenv("LP_NUM_THREADS", "2", 0);
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    render::WindowOptions options;
    options.hidden = true;
    // Waiting for the display's refresh would otherwise be counted as frame time.
    options.vsync = false;
    auto window = render::Window::Create(options);
    if (!window) {
        state.SkipWithError("no GL context");
        return;
    }
    auto renderer = render::GlRenderer::Create(*window);
    engine::World world;
    // Declared after the world it refers to, so it is destroyed before it.
    physics::PhysicsWorld physics(world);
    engine::GameObject* poolObject = engine::CreateObject("PoolTerrains");
    auto* pool = poolObject->AddComponent<CreatePoolTerrains>();
    content::TerrainContentReport report = content::LoadTerrainContent(*pool);
    // This global outlives the local world, so it is set here before the pool starts and cleared
    // again at the end.
    Modules::poolTerrains = poolObject;
    pool->CallStart();
    // The pool fills over several frames. The loop ends when GetPercent reaches 1, or after 5000
    // frames (about 83 simulated seconds), so loading that stalls cannot hang the benchmark.
    for (int i = 0; i < 5000 && pool->GetPercent() < 1; ++i)
        world.Frame(1 / 60.0f);
    engine::GameObject* camera = engine::CreateObject("MainCamera");
    camera->transform().SetLocalPosition({0, 6, -9});
    camera->transform().SetLocalEulerAngles({15, 0, 0});
    camera->AddComponent<render::SceneCamera>()->clearColor = engine::Color::FromRgba8(120, 170, 230);
    auto* terrain = camera->AddComponent<TerrainController>();
    terrain->listIndexScenesNormal = report.normalScenes;
    world.Frame(1 / 60.0f);
    Modules::gameGuide = "NO";
    Modules::indexTypeTerrain = 0;
    terrain->ResetTerrain();
    // Set before the warm-up below, so those frames already run at the speed that is timed.
    Modules::statusGame = StatusGame::play;
    Modules::speedGame = Modules::maxSpeedGame;
    render::SceneRenderer scene(renderer.get());
    const render::PixelSize size = window->DrawableSize();
    // Two simulated seconds at 60 frames a second. Nothing is drawn here, so the first draw falls
    // inside the timed loop.
    for (int i = 0; i < 120; ++i)
        world.Frame(1 / 60.0f);
    for (auto _ : state) {
        world.Frame(1 / 60.0f);
        renderer->BeginFrame(size.width, size.height);
        scene.Draw(world);
        // Waits for the drawing to be completed, so its cost lands in this iteration and not in a
        // later one.
        renderer->Finish();
        renderer->EndFrame();
    }
    // Read once after the loop, so these describe the last frame and are not averages.
    state.counters["drawCalls"] = renderer->Stats().drawCalls;
    state.counters["items"] = renderer->Stats().items;
    state.counters["triangles"] = double(renderer->Stats().triangles);
    Modules::poolTerrains = nullptr;
}
// Real time is used because the rasterizer works on its own threads, which the main thread's CPU
// time would leave out.
BENCHMARK(BM_GlRunView)->Unit(benchmark::kMillisecond)->UseRealTime();

// The run view as the player sees it in each ordinary scene (argument: the scene number): the
// run camera's place and angle, the fog, the scene's sky and light, the game's pace, and the
// distant backdrop left out (it is a few dozen unlit boxes behind the fog).
static void BM_GlRunViewScene(benchmark::State& state) {
    setenv("LP_NUM_THREADS", "2", 0);
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    render::WindowOptions options;
    options.hidden = true;
    options.vsync = false;
    auto window = render::Window::Create(options);
    if (!window) {
        state.SkipWithError("no GL context");
        return;
    }
    auto renderer = render::GlRenderer::Create(*window);
    engine::World world;
    physics::PhysicsWorld physics(world);
    engine::GameObject* poolObject = engine::CreateObject("PoolTerrains");
    auto* pool = poolObject->AddComponent<CreatePoolTerrains>();
    content::TerrainContentReport report = content::LoadTerrainContent(*pool);
    const int sceneIndex = int(state.range(0));
    // Rejects an index past the end and a scene without a look. It comes before
    // Modules::poolTerrains is set, so this return leaves no pointer to an object of the finished
    // world.
    if (sceneIndex >= int(report.sceneLooks.size()) || report.sceneLooks[std::size_t(sceneIndex)].empty()) {
        state.SkipWithError("no such scene");
        return;
    }
    Modules::poolTerrains = poolObject;
    pool->CallStart();
    for (int i = 0; i < 5000 && pool->GetPercent() < 1; ++i)
        world.Frame(1 / 60.0f);
    engine::GameObject* camera = engine::CreateObject("MainCamera");
    camera->transform().SetLocalPosition({0, 9.1f, -13.5f});
    camera->transform().SetLocalEulerAngles({18, 0, 0});
    auto* view = camera->AddComponent<render::SceneCamera>();
    const segments::LookSky& sky = segments::SegmentModels::Sky(report.sceneLooks[std::size_t(sceneIndex)]);
    view->clearColor = sky.sky;
    // The fog has the clear colour, so what it covers blends into the background.
    view->fog = {true, sky.sky, 70, 130};
    view->light.color = sky.light;
    view->light.ambient = sky.ambient;
    auto* terrain = camera->AddComponent<TerrainController>();
    terrain->numEditSpeed = 30;
    terrain->listIndexScenesNormal = report.normalScenes;
    world.Frame(1 / 60.0f);
    Modules::gameGuide = "NO";
    // Modules is global and still holds what an earlier run left, so both indexes are set before
    // ResetTerrain.
    Modules::indexTypeTerrain = sceneIndex;
    Modules::indexRunTerrain = 0;
    terrain->ResetTerrain();
    Modules::statusGame = StatusGame::play;
    Modules::speedGame = Modules::maxSpeedGame;
    render::SceneRenderer scene(renderer.get());
    const render::PixelSize size = window->DrawableSize();
    for (int i = 0; i < 120; ++i)
        world.Frame(1 / 60.0f);
    int maxCalls = 0;
    for (auto _ : state) {
        world.Frame(1 / 60.0f);
        renderer->BeginFrame(size.width, size.height);
        scene.Draw(world);
        renderer->Finish();
        renderer->EndFrame();
        // Draw calls change as the terrain moves past. Frames of 40, 55 and 48 calls would report
        // 55 as maxDrawCalls but 48 as drawCalls.
        maxCalls = std::max(maxCalls, renderer->Stats().drawCalls);
    }
    state.counters["drawCalls"] = renderer->Stats().drawCalls;
    state.counters["maxDrawCalls"] = maxCalls;
    state.counters["items"] = renderer->Stats().items;
    state.counters["triangles"] = double(renderer->Stats().triangles);
    // The next scene's run fills its pool before it sets play itself, so the status must not stay
    // at play from this one.
    Modules::statusGame = StatusGame::menu;
    Modules::poolTerrains = nullptr;
}
BENCHMARK(BM_GlRunViewScene)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
