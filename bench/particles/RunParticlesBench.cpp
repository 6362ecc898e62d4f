// The drawn frame of a run with the game's effects in view, at 480 x 800 under the software
// renderer with two threads (draw and finish, no swap): scene 0 streaming at top speed from the
// run camera (argument 0: no effects), a line of coins taken in a flight (1: the speed lines and
// a coin burst every tenth of a second, the steady case), and everything at once (2: also a
// power-up now and then, the board's sparks, a revival and a board breaking every second and a
// half, which no run shows together). Budget: 4 ms and 150 draw calls a frame.
//
//   LP_NUM_THREADS is set to 2 here; run under `taskset -c 0,1` to give it two cores as well.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>

#include "content/RunEffects.h"
#include "content/TerrainContent.h"
#include "core/Modules.h"
#include "platform/engine/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Particles.h"
#include "platform/render/SceneComponents.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Window.h"
#include "world/CreatePoolTerrains.h"
#include "world/PlayParticle.h"
#include "world/TerrainController.h"

namespace {

PlayParticle* EffectOn(engine::GameObject* object) {
    return object ? object->GetComponent<PlayParticle>() : nullptr;
}

int LiveParticles(engine::GameObject* root) {
    std::vector<render::ParticleSystem*> systems;
    root->GetComponentsInChildren(systems);
    int count = 0;
    for (const render::ParticleSystem* s : systems)
        count += s->ParticleCount();
    return count;
}

}  // namespace

static void BM_GlRunWithEffects(benchmark::State& state) {
    const int effects = int(state.range(0));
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
    Modules::poolTerrains = poolObject;
    pool->CallStart();
    for (int i = 0; i < 5000 && pool->GetPercent() < 1; ++i)
        world.Frame(1 / 60.0f);
    engine::GameObject* camera = engine::CreateObject("MainCamera");
    camera->transform().SetLocalPosition({0, 9.1f, -13.5f});
    camera->transform().SetLocalEulerAngles({18, 0, 0});
    auto* view = camera->AddComponent<render::SceneCamera>();
    view->clearColor = engine::Color::FromRgba8(120, 170, 230);
    view->fog = {true, view->clearColor, 70, 130};
    auto* terrain = camera->AddComponent<TerrainController>();
    terrain->numEditSpeed = 30;
    terrain->listIndexScenesNormal = report.normalScenes;

    // The effects, and a board's two spark points beside the hero's feet.
    engine::GameObject* effectsRoot = engine::CreateObject("Effects");
    const content::PickupEffects pickups = content::BuildPickupEffects(effectsRoot);
    const content::RunEffects run = content::BuildRunEffects(effectsRoot, camera);
    engine::GameObject* sparkLeft = engine::CreateObject("parLeft", effectsRoot);
    engine::GameObject* sparkRight = engine::CreateObject("parRight", effectsRoot);
    sparkLeft->transform().SetPosition({-0.3f, 0.1f, -0.7f});
    sparkRight->transform().SetPosition({0.3f, 0.1f, -0.7f});
    for (engine::GameObject* side : {sparkLeft, sparkRight}) {
        side->AddComponent<PlayParticle>()->duration = 0.4f;
        content::AddBoardSparks(side, side == sparkLeft);
    }

    world.Frame(1 / 60.0f);
    Modules::gameGuide = "NO";
    Modules::indexTypeTerrain = 0;
    terrain->ResetTerrain();
    Modules::statusGame = StatusGame::play;
    Modules::speedGame = Modules::maxSpeedGame;
    render::SceneRenderer scene(renderer.get());
    const render::PixelSize size = window->DrawableSize();

    long frame = 0;
    std::size_t nextCoin = 0, nextItem = 0;
    auto playEffects = [&] {
        if (effects == 0) return;
        if (frame == 0)
            if (PlayParticle* lines = EffectOn(run.parSpeedFly)) lines->PlaySystems();
        if (frame % 6 == 0) {
            engine::GameObject* coin = pickups.listParEatCoins[nextCoin++ % pickups.listParEatCoins.size()];
            coin->transform().SetPosition({0, 1, 0.5f});
            EffectOn(coin)->PlaySystems();
        }
        if (effects == 1) {
            ++frame;
            return;
        }
        if (frame % 40 == 0) {
            engine::GameObject* item = pickups.listParEatItems[nextItem++ % pickups.listParEatItems.size()];
            item->transform().SetPosition({0, 1, 0.5f});
            EffectOn(item)->PlaySystems();
        }
        if (frame % 24 == 0) EffectOn(frame % 48 == 0 ? sparkLeft : sparkRight)->PlaySystems();
        if (frame % 90 == 0) EffectOn(run.parReborn)->PlaySystems();
        if (frame % 90 == 45) EffectOn(run.parSkisCollider)->PlaySystems();
        ++frame;
    };
    auto drawFrame = [&] {
        world.Frame(1 / 60.0f);
        playEffects();
        renderer->BeginFrame(size.width, size.height);
        scene.Draw(world);
        renderer->Finish();
        renderer->EndFrame();
    };
    for (int i = 0; i < 120; ++i)
        drawFrame();
    int maxCalls = 0, maxParticles = 0;
    for (auto _ : state) {
        drawFrame();
        maxCalls = std::max(maxCalls, renderer->Stats().drawCalls);
        maxParticles = std::max(maxParticles, LiveParticles(effectsRoot));
    }
    state.counters["drawCalls"] = renderer->Stats().drawCalls;
    state.counters["maxDrawCalls"] = maxCalls;
    state.counters["maxParticles"] = maxParticles;
    state.counters["items"] = renderer->Stats().items;
    Modules::statusGame = StatusGame::menu;
    Modules::poolTerrains = nullptr;
}
BENCHMARK(BM_GlRunWithEffects)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
