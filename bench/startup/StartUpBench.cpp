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
// each measurement is a fresh process (forked before anything of the game exists).
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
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
    figureCount
};
using Figures = std::array<double, figureCount>;

// Kilobytes of one smaps_rollup line ("Rss:", "Anonymous:").
double RollupKb(const std::string& rollup, const std::string& field) {
    // Built by appending: GCC 12 gives a false -Wrestrict on "text" + std::string at -O3.
    std::string key = "\n";
    key.append(field);
    const std::size_t at = rollup.find(key);
    if (at == std::string::npos) return 0;
    return std::strtod(rollup.c_str() + at + 1 + field.size(), nullptr);
}

// KD_MEMORY_BREAKDOWN=1: the resident kilobytes of each mapping's file (or [heap], [anon]) to
// stderr, biggest first.
void PrintBreakdown() {
    std::ifstream smaps("/proc/self/smaps");
    std::map<std::string, double> byName;
    std::string line, name = "[anon]";
    while (std::getline(smaps, line)) {
        if (line.empty()) continue;
        if (std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < 17) {
            // "start-end perms offset dev inode [path]"
            std::istringstream fields(line);
            std::string skip, path;
            fields >> skip >> skip >> skip >> skip >> skip;
            std::getline(fields, path);
            const std::size_t first = path.find_first_not_of(' ');
            name = first == std::string::npos ? "[anon]" : path.substr(first);
        } else if (line.rfind("Rss:", 0) == 0) {
            byName[name] += std::strtod(line.c_str() + 4, nullptr);
        }
    }
    std::vector<std::pair<double, std::string>> sorted;
    for (const auto& [n, kb] : byName)
        sorted.emplace_back(kb, n);
    std::sort(sorted.rbegin(), sorted.rend());
    for (std::size_t i = 0; i < sorted.size() && i < 25; ++i)
        std::fprintf(stderr, "%9.0f kB  %s\n", sorted[i].first, sorted[i].second.c_str());
}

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
    Modules::gameGuide = "NO";
    if (!app::ClickButtonNamed("ClickPlayGame", error)) return false;
    for (int i = 0; i < 60 * 10; ++i) {
        Modules::useSkis = true;  // a board that never runs out: the run goes on
        frame();
    }
    if (std::getenv("KD_TRIM")) malloc_trim(0);
    std::ifstream file("/proc/self/smaps_rollup");
    std::stringstream text;
    text << file.rdbuf();
    std::string rollup = "\n";
    rollup.append(text.str());
    figures[rssMB] = RollupKb(rollup, "Rss:") / 1024;
    figures[anonMB] = RollupKb(rollup, "Anonymous:") / 1024;
    figures[fileMB] = figures[rssMB] - figures[anonMB];
    if (std::getenv("KD_MEMORY_BREAKDOWN")) PrintBreakdown();
    std::error_code ignored;
    std::filesystem::remove_all(pattern, ignored);
    return true;
}

}  // namespace

static void BM_WindowedStartUp(benchmark::State& state) {
    Figures total{};
    int measured = 0;
    for (auto _ : state) {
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
    const char* names[figureCount] = {"overheadMs",     "wallMs", "gameMs", "bootMs", "sceneFrameMs",
                                      "longestFrameMs", "rssMB",  "anonMB", "fileMB"};
    for (int i = 0; i < figureCount; ++i)
        state.counters[names[i]] = total[std::size_t(i)] / measured;
}
BENCHMARK(BM_WindowedStartUp)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
