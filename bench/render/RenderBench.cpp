// A run-like frame at 480 x 800: 300 lit, fogged, curved boxes of ten meshes and materials
// (road, rails, barriers, coins, buildings, trains, blob shadows) and 150 interface quads (five
// half-transparent panels with a line of glyphs each),
// drawn by the GL renderer on Mesa's software rasterizer with two threads, and by the null
// renderer for the CPU side alone. Budget: 4 ms and 150 draw calls a frame.
//
//   LP_NUM_THREADS is set to 2 here; run under `taskset -c 0,1` to give it two cores as well.
//   KD_BENCH_SHOT=file.png saves the frame once, to look at.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>

#include "platform/render/GlRenderer.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/Window.h"
#include "support/AllocationCounter.h"

namespace {

using namespace render;
using engine::Color;
using engine::Mat4;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;

struct RunScene {
    std::vector<std::unique_ptr<Mesh>> meshes;
    std::vector<Material> materials;
    std::unique_ptr<Texture> atlas;
    std::vector<DrawItem> items;
    std::vector<UiQuad> quads;
    Camera camera;

    explicit RunScene(Renderer& renderer) : materials(10) {
        const MeshData shapes[10] = {
            MeshData::Box({9, 0.2f, 20}),                           // road piece
            MeshData::Box({0.2f, 0.2f, 20}),                        // rail
            MeshData::Box({2, 1.2f, 0.4f}),                         // low barrier
            MeshData::TaperedBox({2, 0.6f}, {1.6f, 0.4f}, 2),       // high barrier
            MeshData::Box({0.8f, 0.8f, 0.12f}),                     // coin
            MeshData::Box({6, 12, 8}),                              // building
            MeshData::TaperedBox({6, 8}, {4, 6}, 6),                // roof
            MeshData::Box({2.6f, 3, 12}),                           // train car
            MeshData::TaperedBox({0.3f, 0.3f}, {0.15f, 0.15f}, 4),  // lamp post
            MeshData::Quad({1.4f, 1.4f}),                           // blob shadow
        };
        const Color colors[10] = {{0.35f, 0.35f, 0.38f}, {0.6f, 0.55f, 0.5f}, {0.9f, 0.3f, 0.2f},
                                  {0.95f, 0.8f, 0.2f},   {1, 0.85f, 0.1f},    {0.7f, 0.6f, 0.8f},
                                  {0.5f, 0.3f, 0.3f},    {0.2f, 0.5f, 0.8f},  {0.3f, 0.3f, 0.3f},
                                  {0, 0, 0, 0.4f}};
        for (int i = 0; i < 10; ++i) {
            meshes.push_back(renderer.CreateMesh(shapes[i]));
            materials[i].color = colors[i];
        }
        materials[9].transparent = true;
        materials[9].lit = false;
        materials[9].doubleSided = true;

        // 300 items over the 150 units ahead of the hero.
        auto add = [&](int kind, Vec3 position, Quat rotation = {}) {
            DrawItem item;
            item.mesh = meshes[kind].get();
            item.material = &materials[kind];
            item.world = Mat4::TRS(position, rotation, {1, 1, 1});
            items.push_back(item);
        };
        for (int s = 0; s < 8; ++s)
            add(0, {0, -0.1f, 20.0f * s});  // 8
        for (int s = 0; s < 8; ++s)
            for (int r = 0; r < 4; ++r)
                add(1, {-3.75f + 2.5f * r, 0.1f, 20.0f * s});  // 32
        for (int i = 0; i < 24; ++i)
            add(2 + i % 2, {-2.5f + 2.5f * (i % 3), 0.8f, 6.0f * i});  // 24
        for (int i = 0; i < 150; ++i)
            add(4, {-2.5f + 2.5f * (i % 3), 1, 1.0f * i}, Quat::Euler({0, 7.0f * i, 0}));  // 150
        for (int i = 0; i < 20; ++i) {                                                     // 40
            float side = i % 2 ? 9.0f : -9.0f;
            add(5, {side, 6, 16.0f * (i / 2) + 4});
            add(6, {side, 15, 16.0f * (i / 2) + 4});
        }
        for (int i = 0; i < 6; ++i)
            add(7, {2.5f * (i % 3) - 2.5f, 1.5f, 30.0f + 20 * i});  // 6
        for (int i = 0; i < 20; ++i)
            add(8, {i % 2 ? 5.5f : -5.5f, 2, 15.0f * (i / 2)});  // 20
        for (int i = 0; i < 20; ++i)                             // 20
            add(9, {-2.5f + 2.5f * (i % 3), 0.02f, 3.0f + 7 * i}, Quat::Euler({90, 0, 0}));

        // The hero's camera: behind and above, looking down the road (+Z) a little downwards.
        camera.view = Mat4::View({0, 4.5f, -7}, Quat::Euler({12, 0, 0}));
        camera.farClip = 200;
        camera.clearColor = Color(0.75f, 0.85f, 0.95f);

        // Interface: five panels, each with a line of 29 glyphs (score, coins, timers...).
        std::vector<std::uint8_t> glyphs(512 * 512);
        for (std::size_t i = 0; i < glyphs.size(); ++i)
            glyphs[i] = (i * 7919) % 251 > 120 ? 255 : 0;
        atlas = renderer.CreateTexture(512, 512, TextureFormat::alpha8, glyphs.data());
        for (int p = 0; p < 5; ++p) {
            float y = 20.0f + 150 * p;
            quads.push_back(UiQuad::FromRect({10, y, 300, 40}, Color(0, 0, 0, 0.45f)));
            for (int g = 0; g < 29; ++g)
                quads.push_back(UiQuad::FromRect({16.0f + 10 * g, y + 10, 9, 16}, Color::White(), atlas.get(),
                                                 0,
                                                 {(g % 32) / 32.0f, (p % 32) / 32.0f, 1 / 32.0f, 1 / 32.0f}));
        }

        renderer.SetLight({{0.4f, -1, 0.6f}, Color(0.75f, 0.75f, 0.7f), Color(0.45f, 0.45f, 0.5f)});
        renderer.SetFog({true, camera.clearColor, 70, 130});
        renderer.SetCurvedWorld({1.2f, -2.5f, 10, 10});
    }

    void Draw(Renderer& renderer, int width, int height) const {
        renderer.BeginFrame(width, height);
        renderer.DrawScene(camera, items);
        renderer.DrawUi(quads, {480, 800});
    }
};

// CPU time of the whole process (our thread and the rasterizer's), which a busy machine
// disturbs less than the wall clock.
double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

void ReportFrame(benchmark::State& state, const Renderer& renderer, long allocations) {
    const RenderStats& stats = renderer.Stats();
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    state.counters["items"] = stats.items;
    state.counters["uiQuads"] = stats.uiQuads;
    state.counters["allocsPerFrame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

std::unique_ptr<Window> OpenBenchWindow() {
    setenv("LP_NUM_THREADS", "2", 1);
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowOptions options;
    options.hidden = true;
    options.vsync = false;
    return Window::Create(options);
}

// Draw + glFinish: the time the frame costs before the swap.
void BM_GlRunFrame(benchmark::State& state) {
    auto window = OpenBenchWindow();
    if (!window) {
        state.SkipWithError("no GL context");
        return;
    }
    auto renderer = GlRenderer::Create(*window);
    RunScene scene(*renderer);
    PixelSize size = window->DrawableSize();
    bool swap = state.range(0) != 0;
    for (int warm = 0; warm < 5; ++warm) {
        scene.Draw(*renderer, size.width, size.height);
        renderer->EndFrame();
        renderer->Finish();
    }
    if (const char* shot = std::getenv("KD_BENCH_SHOT")) {
        scene.Draw(*renderer, size.width, size.height);
        renderer->SavePng(shot);
        renderer->EndFrame();
    }
    long allocations = 0;
    double cpuStart = ProcessCpuMs();
    for (auto _ : state) {
        std::uint64_t before = benchsupport::AllocationCount();
        scene.Draw(*renderer, size.width, size.height);
        renderer->EndFrame();
        renderer->Finish();
        allocations += long(benchsupport::AllocationCount() - before);
        if (swap) window->Swap();
    }
    state.counters["cpuMsAllThreads"] =
        benchmark::Counter(ProcessCpuMs() - cpuStart, benchmark::Counter::kAvgIterations);
    ReportFrame(state, *renderer, allocations);
}
BENCHMARK(BM_GlRunFrame)->ArgName("swap")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// Batching and counting only: what a headless frame pays.
void BM_NullRunFrame(benchmark::State& state) {
    NullRenderer renderer;
    RunScene scene(renderer);
    scene.Draw(renderer, 480, 800);
    renderer.EndFrame();
    long allocations = 0;
    for (auto _ : state) {
        std::uint64_t before = benchsupport::AllocationCount();
        scene.Draw(renderer, 480, 800);
        renderer.EndFrame();
        allocations += long(benchsupport::AllocationCount() - before);
    }
    ReportFrame(state, renderer, allocations);
}
BENCHMARK(BM_NullRunFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
