// Start-up of the windowed game, as a player waits for it: from nothing (before the store, the
// fonts and the window) to the first drawn frame of the main scene, paced at the game's frame
// rate as the desktop front end paces it, under Mesa's software renderer with two threads (the
// SDL offscreen driver when there is no display). The loading scene's timeline is scripted in
// game time (a second before the pool, a segment per fixed step, 1.2 s before the main scene),
// so "overheadMs" is the wall time beyond the game time that passed: the start before the first
// frame ("bootMs": the store, the device, the fonts, the window), frames cut short by the longest
// frame allowed, and the frame that builds and first draws the main scene ("sceneFrameMs").
// "longestFrameMs" is the longest frame on the way.
//
// Then a run is played for ten seconds and the resident memory is read ("rssMB", with the part
// in anonymous memory, the heap included, and the part in mapped files: libraries and fonts);
// "rssWindowMB" once the window and the GL driver are up, "rssMenuMB" with the main menu shown.
// Where it is: "heapMB" (the main malloc arena), "anonMapsMB" (other anonymous memory: the other
// threads' arenas, big blocks, stacks, the driver's buffers), "glDriverMB" (libLLVM and Mesa's
// code), "fontsMB", "otherFileMB" (our code, the other libraries), what malloc has handed out
// and holds free ("mallocInUseMB", "mallocFreeMB") and the "threads"; of it what the game's data
// holds (support/GameMemory.h: meshes, textures, atlas, clips, SQLite, scene objects).
// Budget: 150 MB resident.
// Each measurement is a fresh process (forked before anything of the game exists);
// KD_STARTUP_IN_PROCESS=1 measures in the benchmark's own process instead, for a heap profiler
// that does not follow a fork (heaptrack); KD_BENCH_SMAPS=file lists what holds the memory.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "app/GameHost.h"
#include "app/SceneQueries.h"
#include "core/Modules.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/input/SdlEvents.h"
#include "platform/render/Window.h"
#include "support/GameMemory.h"
#include "support/MemoryBreakdown.h"

namespace {

using Clock = std::chrono::steady_clock;

enum Figure {
    overheadMs,
    wallMs,
    gameMs,
    bootMs,
    sceneFrameMs,
    longestFrameMs,
    rssMB,
    anonMB,
    fileMB,
    rssWindowMB,
    rssMenuMB,
    heapMB,
    anonMapsMB,
    glDriverMB,
    fontsMB,
    otherFileMB,
    mallocInUseMB,
    mallocFreeMB,
    threads,
    meshDataMB,
    meshUploadedMB,
    texturesMB,
    atlasMB,
    clipsMB,
    sqliteMB,
    sceneObjects,
    figureCount
};
using Figures = std::array<double, figureCount>;

bool MeasureOnce(Figures& figures, std::string& error) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("LP_NUM_THREADS", "2", 0);
    ::setenv("ALSOFT_DRIVERS", "null", 0);
    std::string pattern = (std::filesystem::temp_directory_path() / "kd-startup-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        error = "no temporary folder";
        return false;
    }
    const Clock::time_point start = Clock::now();
    app::Options options;
    options.dataDir = pattern;
    options.seed = 7;
    options.now = "2026-03-05T10:00:00";
    app::GameHost host(options);
    if (!host.Boot(error) || !host.OpenWindow(true, error)) return false;

    double longest = 0, spentLast = 0;
    Clock::time_point last = Clock::now();
    figures[bootMs] = std::chrono::duration<double, std::milli>(last - start).count();
    figures[rssWindowMB] = benchsupport::ReadMemoryBreakdown().rssMB;
    // A frame of the desktop front end: the time since the last, the world, the picture, the pace.
    const auto frame = [&] {
        input::WindowEvents events;
        input::PumpSdlEvents(events);
        const Clock::time_point now = Clock::now();
        const float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        host.Step(dt);
        host.Draw();
        host.window()->Swap();
        const float spent = std::chrono::duration<float>(Clock::now() - now).count();
        longest = std::max(longest, double(spent));
        spentLast = spent;
        const float target = engine::Time::targetFrameRate > 0 ? 1.0f / engine::Time::targetFrameRate : 0;
        if (target > spent) std::this_thread::sleep_for(std::chrono::duration<float>(target - spent));
    };
    for (int i = 0; i < 60 * 30 && engine::World::Current().sceneName() != "MainGame"; ++i)
        frame();
    if (engine::World::Current().sceneName() != "MainGame") {
        error = "the main scene never came";
        return false;
    }
    // The moment the main scene has been drawn once.
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    const double game = engine::Time::time;
    figures[overheadMs] = (wall - game) * 1000;
    figures[wallMs] = wall * 1000;
    figures[gameMs] = game * 1000;
    figures[longestFrameMs] = longest * 1000;
    figures[sceneFrameMs] = spentLast * 1000;

    for (int i = 0; i < 60 * 3; ++i)
        frame();
    figures[rssMenuMB] = benchsupport::ReadMemoryBreakdown().rssMB;
    Modules::gameGuide = "NO";
    if (!app::ClickButtonNamed("ClickPlayGame", error)) return false;
    for (int i = 0; i < 60 * 10; ++i) {
        Modules::useSkis = true;  // a board that never runs out: the run goes on
        frame();
    }
    const benchsupport::MemoryBreakdown memory = benchsupport::ReadMemoryBreakdown();
    figures[rssMB] = memory.rssMB;
    figures[anonMB] = memory.anonMB;
    figures[fileMB] = memory.fileMB;
    figures[heapMB] = memory.heapMB;
    figures[anonMapsMB] = memory.anonMapsMB;
    figures[glDriverMB] = memory.glDriverMB;
    figures[fontsMB] = memory.fontsMB;
    figures[otherFileMB] = memory.otherFileMB;
    figures[mallocInUseMB] = memory.mallocInUseMB;
    figures[mallocFreeMB] = memory.mallocFreeMB;
    figures[threads] = memory.threads;
    const std::map<std::string, double> held = benchsupport::GameMemoryFigures();
    for (const auto& [figure, name] : {std::pair{meshDataMB, "meshDataMB"},
                                       {meshUploadedMB, "meshUploadedMB"},
                                       {texturesMB, "texturesMB"},
                                       {atlasMB, "atlasMB"},
                                       {clipsMB, "clipsMB"},
                                       {sqliteMB, "sqliteMB"},
                                       {sceneObjects, "sceneObjects"}})
        figures[figure] = held.at(name);
    if (const char* file = std::getenv("KD_BENCH_SMAPS")) benchsupport::WriteMappings(file);
    std::error_code ignored;
    std::filesystem::remove_all(pattern, ignored);
    return true;
}

}  // namespace

static void BM_WindowedStartUp(benchmark::State& state) {
    Figures total{};
    int measured = 0;
    for (auto _ : state) {
        if (std::getenv("KD_STARTUP_IN_PROCESS")) {
            Figures figures{};
            std::string error;
            if (!MeasureOnce(figures, error)) {
                state.SkipWithError(error.c_str());
                return;
            }
            for (int i = 0; i < figureCount; ++i)
                total[std::size_t(i)] += figures[std::size_t(i)];
            ++measured;
            state.SetIterationTime(figures[overheadMs] / 1000);
            continue;
        }
        int channel[2];
        if (::pipe(channel) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(channel[0]);
            Figures figures{};
            std::string error;
            const bool ok = MeasureOnce(figures, error);
            if (!ok) std::fprintf(stderr, "start-up: %s\n", error.c_str());
            if (ok) (void)!::write(channel[1], figures.data(), sizeof figures);
            ::_exit(ok ? 0 : 1);
        }
        ::close(channel[1]);
        Figures figures{};
        const bool read = ::read(channel[0], figures.data(), sizeof figures) == ssize_t(sizeof figures);
        ::close(channel[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (!read) {
            state.SkipWithError("the start-up did not finish (see above)");
            return;
        }
        for (int i = 0; i < figureCount; ++i)
            total[std::size_t(i)] += figures[std::size_t(i)];
        ++measured;
        state.SetIterationTime(figures[overheadMs] / 1000);
    }
    const char* names[figureCount] = {
        "overheadMs", "wallMs",      "gameMs",         "bootMs",      "sceneFrameMs",  "longestFrameMs",
        "rssMB",      "anonMB",      "fileMB",         "rssWindowMB", "rssMenuMB",     "heapMB",
        "anonMapsMB", "glDriverMB",  "fontsMB",        "otherFileMB", "mallocInUseMB", "mallocFreeMB",
        "threads",    "meshDataMB",  "meshUploadedMB", "texturesMB",  "atlasMB",       "clipsMB",
        "sqliteMB",   "sceneObjects"};
    for (int i = 0; i < figureCount; ++i)
        state.counters[names[i]] = total[std::size_t(i)] / measured;
}
BENCHMARK(BM_WindowedStartUp)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
