// What recording costs the game's real run frame: the whole game booted as the desktop game
// (its desktop recorder, a hidden window on Mesa's software rasterizer), the autopilot playing
// a run on a board that never runs out, each frame stepped, drawn and swapped, then held to the
// game's 60 frames a second on the wall clock as the desktop loop does, so the recorder takes
// one frame in two as it does in play. Only the frame's own work is timed, not the wait. With
// `recording:1` the main page's record handler has started a recording before the measured
// frames; the encoder works on its worker meanwhile, competing for the same cores.
//
// Counters: the median and the 99th percentile of the frame's cost in milliseconds (and the
// medians of its drawing, with the hand-off to the recorder, and of its swap), the frames
// the recorder dropped at the hand-off, and whether the recording was still running at the end
// (a run that ended would have stopped it).
//
//   LP_NUM_THREADS is set to 2 here; run under `taskset -c 0,1` to give it two cores as well.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/Autopilot.h"
#include "app/GameHost.h"
#include "core/Modules.h"
#include "pages/PageMainGame.h"
#include "platform/device/OpenAddress.h"
#include "platform/render/Window.h"
#include "platform/sdk/recording/DesktopRecorder.h"
#include "services/Recorder.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
using Clock = std::chrono::steady_clock;

class WindowedRun {
public:
    WindowedRun() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kd-run-frame-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) root_ = pattern;
    }
    ~WindowedRun() {
        host_.reset();
        device::SetOpenAddressHook({});
        std::error_code ignored;
        if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
    }

    bool Start(bool record, std::string& error) {
        if (root_.empty()) {
            error = "no temporary folder";
            return false;
        }
        ::setenv("LP_NUM_THREADS", "2", 1);
        ::setenv("ALSOFT_DRIVERS", "null", 0);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
            ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        // The recordings go under the benchmark's own folder.
        ::setenv("XDG_CACHE_HOME", (root_ / "cache").c_str(), 1);
        ::setenv("XDG_VIDEOS_DIR", (root_ / "videos").c_str(), 1);
        device::SetOpenAddressHook([](const std::string&) {});
        app::Options options;
        options.dataDir = (root_ / "data").string();
        options.seed = 7;
        host_ = std::make_unique<app::GameHost>(options);
        if (!host_->Boot(error) || !host_->OpenWindow(false, error)) return false;
        for (int i = 0; i < 600 && !(Modules::statusGame == StatusGame::menu && Recorder::Instance &&
                                     Recorder::Instance->isEnable);
             ++i)
            Frame();
        if (!Recorder::Instance || !Recorder::Instance->isEnable) {
            error = "the recorder never said recording is possible";
            return false;
        }
        Modules::gameGuide = "NO";
        for (int i = 0; i < 1200 && Modules::statusGame != StatusGame::play; ++i)
            Frame();
        if (Modules::statusGame != StatusGame::play) {
            error = "the autopilot never started a run";
            return false;
        }
        // A few seconds into the run: segments recycled, the interface settled.
        for (int i = 0; i < 300; ++i)
            Frame();
        if (record) {
            PageMainGame* page = PageMainGame::Current();
            if (page) page->ButtonRecord();
            if (!page || page->statusRecord != 1) {
                error = "the record handler did not start a recording";
                return false;
            }
        }
        return true;
    }

    // One frame; its cost in seconds, the wait to the next sixtieth left out. `draw` and `swap`
    // get the parts spent drawing (the hand-off to the recorder included) and swapping.
    double Frame(double* draw = nullptr, double* swap = nullptr) {
        Modules::useSkis = true;
        Modules::totalSkis = 99;
        const Clock::time_point start = Clock::now();
        pilot_.BeforeFrame(kFrame);
        host_->Step(kFrame);
        const Clock::time_point stepped = Clock::now();
        host_->Draw();
        const Clock::time_point drawn = Clock::now();
        host_->window()->Swap();
        const Clock::time_point end = Clock::now();
        if (draw) *draw = std::chrono::duration<double>(drawn - stepped).count();
        if (swap) *swap = std::chrono::duration<double>(end - drawn).count();
        const double cost = std::chrono::duration<double>(end - start).count();
        if (cost < kFrame) std::this_thread::sleep_for(std::chrono::duration<double>(kFrame - cost));
        return cost;
    }

    bool Recording() const {
        const PageMainGame* page = PageMainGame::Current();
        return page && page->statusRecord == 1;
    }
    int Dropped() const {
        auto* desktop = dynamic_cast<recording::DesktopRecorder*>(&recording::Backend());
        return desktop ? desktop->droppedFrames() : -1;
    }

private:
    std::filesystem::path root_;
    std::unique_ptr<app::GameHost> host_;
    app::Autopilot pilot_;
};

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    const std::size_t at = std::min(values.size() - 1, std::size_t(fraction * double(values.size())));
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(at), values.end());
    return values[at];
}

void BM_RunFrameRecording(benchmark::State& state) {
    WindowedRun run;
    std::string error;
    if (!run.Start(state.range(0) != 0, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<double> costs, draws, swaps;
    for (auto _ : state) {
        double draw = 0, swap = 0;
        const double cost = run.Frame(&draw, &swap);
        state.SetIterationTime(cost);
        costs.push_back(cost);
        draws.push_back(draw);
        swaps.push_back(swap);
    }
    state.counters["median_ms"] = Percentile(costs, 0.5) * 1000;
    state.counters["p99_ms"] = Percentile(costs, 0.99) * 1000;
    state.counters["drawMedian_ms"] = Percentile(draws, 0.5) * 1000;
    state.counters["swapMedian_ms"] = Percentile(swaps, 0.5) * 1000;
    state.counters["droppedFrames"] = run.Dropped();
    state.counters["stillRecording"] = run.Recording() ? 1 : 0;
}
// 30 s of run at 60 frames a second for each.
BENCHMARK(BM_RunFrameRecording)
    ->ArgName("recording")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1800)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
