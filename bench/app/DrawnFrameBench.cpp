// The game's own drawn frame: the whole game booted with a hidden window (the offscreen video
// driver when there is no display) and the GL renderer on Mesa's software rasterizer with two
// threads, drawing its scene and interface at 480 x 800.
//
//   BM_DrawnRunFrame   the autopilot plays runs; every frame of play is timed
//   BM_DrawnMenuFrame  the main menu, as it stands before play is tapped
//
// A frame's cost is the draw and glFinish (the world's step is not in it). The counters give the
// median and 99th percentile of the frames in ms ("p50Ms", "p99Ms"), the same for the frames
// with the camera inside a tunnel ("tunnelP50Ms", "tunnelP99Ms", over "tunnelFrames"), the draw
// calls of the median and the worst frame, the triangles of the median frame, and the resident
// memory at the end ("rssMB", of it anonymous "anonMB", the rest file-backed "fileMB";
// "rssBootMB" once the game has booted, "rssWindowMB" once the window and the GL driver are up
// too) and where it is (see support/MemoryBreakdown.h: "heapMB", "anonMapsMB", "glDriverMB",
// "fontsMB", "otherFileMB", "mallocInUseMB", "mallocFreeMB", "threads") and what the game's
// data holds of it (support/GameMemory.h: meshes, textures, atlas, clips, SQLite, objects).
// Budget: 4 ms and 150 draw calls a frame, 150 MB resident.
//
//   for i in 1 2 3; do taskset -c 0,1 build/release/bench/app/bench_app
//       --benchmark_filter=DrawnRun; done      (and the same with DrawnMenu)
// The game keeps its state in globals, so a second boot in one process does not start where a
// player's first does: run one benchmark in a process, and repeat the process, not the benchmark.
//   KD_BENCH_FRAMES=N changes the frames of play measured (default 2400, 40 s of game time);
//   KD_BENCH_HIDE=,Track,TwoSide, leaves out the meshes at and under objects of those names
//   (to see what each part of the scene costs); KD_BENCH_PART=,Track, instead draws every eighth
//   frame six times more without those meshes too and gives in "partP50Ms" the median of what
//   they cost (the quickest draw with them less the quickest without, both of the same frame and
//   moments apart, so a busy machine hardly moves it); the name "interface" in either list stands
//   for every image and label of every canvas (KD_BENCH_PART=,interface, times the interface
//   pass alone); KD_BENCH_SHOTS=folder saves a frame of play, one inside a tunnel and the menu
//   there; KD_BENCH_SMAPS=file lists what holds the memory.
// "cpuP50Ms" and "tunnelCpuP50Ms" are the medians of the CPU time of all the process's threads
// over the same frames, "submitP50Ms" of the part of a frame before the rasterizer's threads
// take over (the game's own work and the driver's vertices and binning, on the main thread); "bestP50Ms" and
// "tunnelBestP50Ms" the median over every eighth frame of the quickest of six more draws of it: both steadier
// than the wall clock on a shared machine.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "app/GameHost.h"
#include "app/Options.h"
#include "app/Session.h"
#include "core/Modules.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneComponents.h"
#include "platform/ui/Graphic.h"
#include "support/GameMemory.h"
#include "support/MemoryBreakdown.h"
#include "world/TerrainController.h"
#include "world/TerrainInformation.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Frames {
    std::vector<double> all, cpu, submit, tunnel, tunnelCpu, calls, triangles, best, tunnelBest, part;
};

double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

class DrawnGame {
public:
    explicit DrawnGame(bool autoplay) {
        std::string pattern = (std::filesystem::temp_directory_path() / "kd-drawn-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) data_ = pattern;
        options_.headless = true;
        options_.autoplay = autoplay;
        options_.seed = 7;
        options_.dataDir = data_.string();
    }
    ~DrawnGame() {
        session_.reset();
        host_.reset();
        std::error_code ignored;
        if (!data_.empty()) std::filesystem::remove_all(data_, ignored);
    }

    bool Start(std::string& error) {
        ::setenv("ALSOFT_DRIVERS", "null", 0);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        ::setenv("LP_NUM_THREADS", "2", 1);
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
            ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        host_ = std::make_unique<app::GameHost>(options_);
        if (!host_->Boot(error)) return false;
        rssBootMB = benchsupport::ReadMemoryBreakdown().rssMB;
        if (!host_->OpenWindow(false, error)) return false;
        rssWindowMB = benchsupport::ReadMemoryBreakdown().rssMB;
        if (options_.autoplay) session_ = std::make_unique<app::Session>(*host_, options_, nullptr);
        return true;
    }

    void Step() {
        float seconds = kFrame;
        if (session_) session_->BeforeFrame(seconds);
        host_->Step(seconds);
        if (const char* hide = std::getenv("KD_BENCH_HIDE"))
            for (engine::GameObject* root : engine::World::Current().rootObjects())
                Hide(root, hide, false);
    }
    static void Hide(engine::GameObject* go, const std::string& names, bool under,
                     std::vector<engine::Behaviour*>* hidden = nullptr) {
        under = under || names.find("," + go->name + ",") != std::string::npos;
        const bool interface = names.find(",interface,") != std::string::npos;
        for (const auto& c : go->components()) {
            engine::Behaviour* b = nullptr;
            if (under) b = dynamic_cast<render::MeshRenderer*>(c.get());
            if (!b && interface) b = dynamic_cast<ui::Graphic*>(c.get());
            if (b && b->enabled()) {
                b->SetEnabled(false);
                if (hidden) hidden->push_back(b);
            }
        }
        for (engine::GameObject* child : go->transform().children())
            Hide(child, names, under, hidden);
    }
    // What the meshes at and under objects named in `names` (and the interface) cost this frame: the quickest
    // of `times` draws with them less the quickest without; `with` is the first.
    double PartCost(const std::string& names, int times, double& with) {
        with = BestOf(times);
        std::vector<engine::Behaviour*> hidden;
        for (engine::GameObject* root : engine::World::Current().rootObjects())
            Hide(root, names, false, &hidden);
        const double without = BestOf(times);
        for (engine::Behaviour* b : hidden)
            b->SetEnabled(true);
        Draw();  // the whole frame again, for a picture taken next
        return with - without;
    }

    // Draw and finish; the frame's wall time in ms, in `cpuMs` the CPU time all the process's
    // threads (ours and the rasterizer's) spent on it, which a busy machine disturbs less, and in
    // `submitMs` the time until the last draw call returned (the software driver shades vertices
    // and sorts triangles into tiles during the calls; its threads fill the tiles after them).
    double Draw(double* cpuMs = nullptr, double* submitMs = nullptr) {
        const double cpuStart = ProcessCpuMs();
        const auto start = std::chrono::steady_clock::now();
        host_->Draw();
        const auto submitted = std::chrono::steady_clock::now();
        host_->renderer()->Finish();
        const auto end = std::chrono::steady_clock::now();
        if (cpuMs) *cpuMs = ProcessCpuMs() - cpuStart;
        if (submitMs) *submitMs = std::chrono::duration<double, std::milli>(submitted - start).count();
        return std::chrono::duration<double, std::milli>(end - start).count();
    }
    // The same frame drawn `times` times more: the quickest, which what else runs on the
    // machine hardly touches.
    double BestOf(int times) {
        double best = 1e9;
        for (int i = 0; i < times; ++i)
            best = std::min(best, Draw());
        return best;
    }
    bool Shoot(const std::string& file) {
        std::string error;
        return host_->Screenshot(file, error);
    }
    int DrawCalls() const { return host_->renderer()->Stats().drawCalls; }
    double Triangles() const { return double(host_->renderer()->Stats().triangles); }

    // Whether the main camera stands inside a tunnel: within a shown segment that has a roof.
    static bool CameraInTunnel() {
        engine::GameObject* camera = Modules::MainCamera();
        auto* terrain = camera ? camera->GetComponent<TerrainController>() : nullptr;
        if (!terrain) return false;
        const float z = camera->transform().position().z;
        for (const auto& shown : terrain->listShowTerrain) {
            engine::GameObject* segment = shown.get();
            if (!segment || !segment->activeInHierarchy() || !segment->FindChild("Roof")) continue;
            auto* info = segment->GetComponent<TerrainInformation>();
            if (!info) continue;
            const float middle = segment->transform().position().z;
            if (std::abs(z - middle) < 0.5f * info->lengthTerrain) return true;
        }
        return false;
    }

    double rssBootMB = 0;    // resident once the game has booted, before the window
    double rssWindowMB = 0;  // and once the window and the GL driver are up

private:
    std::filesystem::path data_;
    app::Options options_;
    std::unique_ptr<app::GameHost> host_;
    std::unique_ptr<app::Session> session_;
};

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t at = std::min(values.size() - 1, std::size_t(p * double(values.size() - 1) + 0.5));
    return values[at];
}

void Report(benchmark::State& state, const DrawnGame& game, const Frames& f) {
    state.counters["rssBootMB"] = game.rssBootMB;
    state.counters["rssWindowMB"] = game.rssWindowMB;
    if (const char* file = std::getenv("KD_BENCH_SMAPS")) benchsupport::WriteMappings(file);
    const auto& all = f.all;
    const auto& tunnel = f.tunnel;
    const auto& calls = f.calls;
    state.counters["p50Ms"] = Percentile(all, 0.5);
    state.counters["cpuP50Ms"] = Percentile(f.cpu, 0.5);
    state.counters["submitP50Ms"] = Percentile(f.submit, 0.5);
    state.counters["tunnelCpuP50Ms"] = Percentile(f.tunnelCpu, 0.5);
    state.counters["bestP50Ms"] = Percentile(f.best, 0.5);
    state.counters["tunnelBestP50Ms"] = Percentile(f.tunnelBest, 0.5);
    if (!f.part.empty()) state.counters["partP50Ms"] = Percentile(f.part, 0.5);
    state.counters["p99Ms"] = Percentile(all, 0.99);
    state.counters["frames"] = double(all.size());
    state.counters["tunnelP50Ms"] = Percentile(tunnel, 0.5);
    state.counters["tunnelP99Ms"] = Percentile(tunnel, 0.99);
    state.counters["tunnelFrames"] = double(tunnel.size());
    state.counters["drawCallsP50"] = Percentile(calls, 0.5);
    state.counters["drawCallsMax"] = Percentile(calls, 1.0);
    state.counters["trianglesP50"] = Percentile(f.triangles, 0.5);
    const benchsupport::MemoryBreakdown memory = benchsupport::ReadMemoryBreakdown();
    state.counters["rssMB"] = memory.rssMB;
    state.counters["anonMB"] = memory.anonMB;
    state.counters["fileMB"] = memory.fileMB;
    state.counters["heapMB"] = memory.heapMB;
    state.counters["anonMapsMB"] = memory.anonMapsMB;
    state.counters["glDriverMB"] = memory.glDriverMB;
    state.counters["fontsMB"] = memory.fontsMB;
    state.counters["otherFileMB"] = memory.otherFileMB;
    state.counters["mallocInUseMB"] = memory.mallocInUseMB;
    state.counters["mallocFreeMB"] = memory.mallocFreeMB;
    state.counters["threads"] = memory.threads;
    for (const auto& [name, value] : benchsupport::GameMemoryFigures())
        state.counters[name] = value;
}

// One measured frame: drawn, timed and counted into `f`; every eighth (`n` a multiple of 8) is
// drawn six times more for its quickest draw, or for the cost of `part` when one is named.
struct Measured {
    double ms = 0, cpu = 0, best = 0;
    bool sampled = false;  // `best` holds the eighth frame's quickest draw
};
Measured MeasureFrame(DrawnGame& game, Frames& f, const char* part, int n) {
    Measured m;
    double submit = 0;
    m.ms = game.Draw(&m.cpu, &submit);
    f.all.push_back(m.ms);
    f.cpu.push_back(m.cpu);
    f.submit.push_back(submit);
    f.calls.push_back(game.DrawCalls());
    f.triangles.push_back(game.Triangles());
    if (n % 8 == 0) {
        m.sampled = true;
        if (part)
            f.part.push_back(game.PartCost(part, 6, m.best));
        else
            m.best = game.BestOf(6);
        f.best.push_back(m.best);
    }
    return m;
}

int FramesToMeasure() {
    const char* frames = std::getenv("KD_BENCH_FRAMES");
    const int n = frames ? std::atoi(frames) : 0;
    return n > 0 ? n : 2400;
}

}  // namespace

static void BM_DrawnRunFrame(benchmark::State& state) {
    DrawnGame game(true);
    std::string error;
    if (!game.Start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Until the autopilot has started a run, then a few seconds more so every pool is warm.
    for (int i = 0; i < 60 * 60 && Modules::statusGame != StatusGame::play; ++i)
        game.Step();
    if (Modules::statusGame != StatusGame::play) {
        state.SkipWithError("the autopilot did not start a run");
        return;
    }
    for (int i = 0; i < 180; ++i) {
        game.Step();
        game.Draw();
    }
    const int frames = FramesToMeasure();
    Frames f;
    const char* shots = std::getenv("KD_BENCH_SHOTS");  // a folder: one picture in and out of a tunnel
    const char* part = std::getenv("KD_BENCH_PART");
    bool shotOutside = false, shotInside = false;
    for (auto _ : state) {
        // Frames of play only (not the dialogs between runs): the game steps until it plays.
        for (int n = 0, steps = 0; n < frames && steps < 10 * frames; ++steps) {
            game.Step();
            if (Modules::statusGame != StatusGame::play) {
                game.Draw();
                continue;
            }
            const bool inTunnel = DrawnGame::CameraInTunnel();
            const Measured m = MeasureFrame(game, f, part, n);
            if (inTunnel) {
                f.tunnel.push_back(m.ms);
                f.tunnelCpu.push_back(m.cpu);
                if (m.sampled) f.tunnelBest.push_back(m.best);
            }
            if (shots && n > frames / 4 && !(inTunnel ? shotInside : shotOutside)) {
                (inTunnel ? shotInside : shotOutside) = true;
                game.Shoot(std::string(shots) + (inTunnel ? "/tunnel.png" : "/run.png"));
            }
            ++n;
        }
    }
    Report(state, game, f);
    state.counters["score"] = double(Modules::scorePlayer);
}
BENCHMARK(BM_DrawnRunFrame)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_DrawnMenuFrame(benchmark::State& state) {
    DrawnGame game(false);
    std::string error;
    if (!game.Start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (int i = 0; i < 300; ++i) {  // the menu's entrance has played out
        game.Step();
        game.Draw();
    }
    Frames f;
    const char* part = std::getenv("KD_BENCH_PART");
    for (auto _ : state) {
        for (int n = 0; n < 600; ++n) {
            game.Step();
            MeasureFrame(game, f, part, n);
        }
    }
    if (const char* shots = std::getenv("KD_BENCH_SHOTS")) game.Shoot(std::string(shots) + "/menu.png");
    Report(state, game, f);
}
BENCHMARK(BM_DrawnMenuFrame)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
