// The drawn frame of a busy interface page at 480 x 800: the eleven-language showcase (cards,
// flags, names and two-line sentences in every script) with about a hundred more images and
// labels over it (icons, counters, captions), drawn through the interface renderer by the GL
// renderer on Mesa's software rasterizer with two threads, and by the null renderer for the
// CPU side alone (collecting quads, laying labels out, batching).
//
//   overlay:0   the showcase alone
//   overlay:1   with the hundred images and labels over it
//   counting:1  ten of those labels change their text every frame (a run's score, coins and
//               timers); with 0 nothing changes between frames (a menu at rest)
//
// Counters: drawCalls and uiQuads of a frame (the renderer's Stats()).
// LP_NUM_THREADS is set to 2 here; run under `taskset -c 0,1` to give it two cores as well.
// KD_BENCH_SHOT=file.png saves the GL frame once, to look at.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "content/GameResources.h"
#include "content/LanguageShowcase.h"
#include "content/Pictures.h"
#include "content/UiBuild.h"
#include "localization/AllLanguages.h"
#include "platform/engine/World.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/Window.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiRenderer.h"

namespace {

using engine::Color;
using engine::GameObject;

constexpr int kCounters = 10;

// The showcase and, on a canvas above it, a 10 x 10 grid of small icons and labels.
struct BusyPage {
    engine::World world;
    std::vector<ui::Label*> counters;

    explicit BusyPage(bool withOverlay) {
        content::BuildLanguageShowcase();
        if (withOverlay) AddOverlay();
        world.Frame(1 / 60.0f);
    }

    void AddOverlay() {
        GameObject* overlay = content::UiCanvas("Overlay", 1);
        content::GameResources& resources = content::GameResources::Get();
        std::vector<ui::SpritePtr> icons = resources.powerUpIcons();
        for (const ui::SpritePtr& icon : resources.rewardIcons())
            icons.push_back(icon);
        icons.push_back(content::Disc());
        const Color tints[] = {Color::White(), Color::FromRgba8(255, 220, 120),
                               Color::FromRgba8(150, 230, 255)};
        for (int i = 0; i < 100; ++i) {
            const float x = -216 + 48 * float(i % 10), y = 360 - 76 * float(i / 10);
            GameObject* cell = content::UiObject("Cell" + std::to_string(i), overlay, {44, 30}, {x, y});
            if (i % 2 == 0) {
                content::AddImage(cell, icons[std::size_t(i / 2) % icons.size()], tints[i % 3]);
                continue;
            }
            const int lang = (i / 2) % AllLanguages::languageCount;
            ui::Label* label = content::AddLabel(cell, AllLanguages::menuShop[lang], 12, tints[i % 3]);
            label->font = resources.FontsB()[std::size_t(lang)];
            if (int(counters.size()) < kCounters) counters.push_back(label);
        }
    }

    void Advance(long frame) {
        char text[16];
        for (std::size_t i = 0; i < counters.size(); ++i) {
            std::snprintf(text, sizeof text, "%ld", frame * 7 + long(i) * 1000);
            counters[i]->text = text;
        }
    }

    // Sprites keep the texture of the renderer that drew them first; each benchmark brings its
    // own renderer, so the page's pictures start without one.
    void ForgetTextures() {
        for (GameObject* root : world.Roots()) {
            std::vector<ui::Image*> images;
            root->GetComponentsInChildren(images, true);
            for (ui::Image* image : images)
                if (image->sprite) image->sprite->gpuTexture.reset();
        }
    }
};

double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

void Report(benchmark::State& state, const render::Renderer& renderer) {
    state.counters["drawCalls"] = renderer.Stats().drawCalls;
    state.counters["uiQuads"] = renderer.Stats().uiQuads;
}

std::unique_ptr<render::Window> OpenBenchWindow() {
    setenv("LP_NUM_THREADS", "2", 1);
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    render::WindowOptions options;
    options.hidden = true;
    options.vsync = false;
    return render::Window::Create(options);
}

void DrawFrame(render::Renderer& renderer, ui::UiRenderer& interface, render::PixelSize size) {
    renderer.BeginFrame(size.width, size.height);
    interface.Draw();
}

// Draw + glFinish: what the frame costs before the swap.
void BM_GlBusyInterface(benchmark::State& state) {
    auto window = OpenBenchWindow();
    if (!window) {
        state.SkipWithError("no GL context (see the 'render:' line above)");
        return;
    }
    auto renderer = render::GlRenderer::Create(*window);
    if (!renderer) {
        state.SkipWithError("the GL renderer could not be built");
        return;
    }
    const bool counting = state.range(1) != 0;
    {
        BusyPage page(state.range(0) != 0);
        page.ForgetTextures();
        ui::UiRenderer interface(renderer.get(), &content::GameResources::Get().fonts());
        const render::PixelSize size = window->DrawableSize();
        interface.SetPixelScale(float(size.height) / 800.0f);
        long frame = 0;
        for (int warm = 0; warm < 5; ++warm) {
            if (counting) page.Advance(frame++);
            DrawFrame(*renderer, interface, size);
            renderer->EndFrame();
            renderer->Finish();
        }
        if (const char* shot = std::getenv("KD_BENCH_SHOT")) {
            DrawFrame(*renderer, interface, size);
            renderer->SavePng(shot);
            renderer->EndFrame();
        }
        const double cpuStart = ProcessCpuMs();
        for (auto _ : state) {
            if (counting) page.Advance(frame++);
            DrawFrame(*renderer, interface, size);
            renderer->EndFrame();
            renderer->Finish();
        }
        state.counters["cpuMsAllThreads"] =
            benchmark::Counter(ProcessCpuMs() - cpuStart, benchmark::Counter::kAvgIterations);
        Report(state, *renderer);
        page.ForgetTextures();
    }
}
BENCHMARK(BM_GlBusyInterface)
    ->ArgNames({"overlay", "counting"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 1})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_NullBusyInterface(benchmark::State& state) {
    render::NullRenderer renderer;
    const bool counting = state.range(1) != 0;
    BusyPage page(state.range(0) != 0);
    page.ForgetTextures();
    ui::UiRenderer interface(&renderer, &content::GameResources::Get().fonts());
    long frame = 0;
    DrawFrame(renderer, interface, {480, 800});
    renderer.EndFrame();
    for (auto _ : state) {
        if (counting) page.Advance(frame++);
        DrawFrame(renderer, interface, {480, 800});
        renderer.EndFrame();
    }
    Report(state, renderer);
    page.ForgetTextures();
}
BENCHMARK(BM_NullBusyInterface)
    ->ArgNames({"overlay", "counting"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
