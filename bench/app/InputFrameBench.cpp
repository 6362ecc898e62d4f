// A run played through the real input path: the whole game booted headless, the run started from
// the menu's play button, then swipes in each direction and a double tap fed in as a finger
// gives them (press, drag, release over the following frames, through the interface's event
// system and the run's touch surface). Reports the time and heap allocations of a round of
// gestures with the frames that play them out ("allocsPerRound": what the run itself makes along
// the way too, such as the panel of a power-up picked up) and those of the input alone, from the
// finger to the hero's move ("inputAllocsPerRound", which should be 0), once the run is under
// way. The hero rides a board that never runs out, so the run goes on (and the double tap takes
// no second board).
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "app/GameHost.h"
#include "app/SceneQueries.h"
#include "core/Modules.h"
#include "platform/input/Input.h"
#include "support/AllocationCounter.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class PlayedRun {
public:
    PlayedRun() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kd-input-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) data = pattern;
    }
    ~PlayedRun() {
        host.reset();
        std::error_code ignored;
        if (!data.empty()) std::filesystem::remove_all(data, ignored);
    }

    bool Start(std::string& error) {
        ::setenv("ALSOFT_DRIVERS", "null", 0);
        app::Options options;
        options.headless = true;
        options.dataDir = data.string();
        options.seed = 7;
        host = std::make_unique<app::GameHost>(options);
        if (!host->Boot(error)) return false;
        Wait(5);
        Modules::gameGuide = "NO";
        if (!app::ClickButtonNamed("ClickPlayGame", error)) return false;
        Wait(2);
        if (Modules::statusGame != StatusGame::play) {
            error = "the run did not start";
            return false;
        }
        return true;
    }

    // One round of a player's gestures: left, up, right, down and a double tap, each played out
    // before the next starts.
    void Round() {
        using input::Input;
        using input::Swipe;
        for (const Swipe swipe : {Swipe::left, Swipe::up, Swipe::right, Swipe::down}) {
            Input::QueueSwipe(swipe);
            PlayOut();
        }
        Input::QueueDoubleTap();
        PlayOut();
    }

    void Frame() {
        Modules::useSkis = true;
        Modules::totalSkis = 99;
        if (traceInput) benchsupport::SetAllocationTracing(true);
        const std::uint64_t before = benchsupport::AllocationCount();
        host->StepInput();
        inputAllocations += benchsupport::AllocationCount() - before;
        if (traceInput) benchsupport::SetAllocationTracing(false);
        host->StepWorld(kFrame);
    }

    std::uint64_t inputAllocations = 0;
    bool traceInput = false;

private:
    void Wait(float seconds) {
        for (int i = 0; i < int(seconds / kFrame + 0.5f); ++i)
            host->Step(kFrame);
    }
    void PlayOut() {
        while (input::Input::Busy())
            Frame();
        for (int i = 0; i < 20; ++i)  // the move itself (a lane change, a jump) plays out
            Frame();
    }

    std::filesystem::path data;
    std::unique_ptr<app::GameHost> host;
};

}  // namespace

static void BM_RunFrameWithGestures(benchmark::State& state) {
    PlayedRun run;
    std::string error;
    if (!run.Start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Warm up: a minute of play, every move made and every segment recycled.
    for (int i = 0; i < 30; ++i)
        run.Round();
    // KD_TRACE_ALLOCATIONS=1 prints the call stack of every allocation of a measured round;
    // KD_TRACE_ALLOCATIONS=input only those of the input.
    const char* traceWhat = std::getenv("KD_TRACE_ALLOCATIONS");
    const bool trace = traceWhat != nullptr && std::string_view(traceWhat) != "input";
    run.traceInput = traceWhat != nullptr && !trace;
    std::uint64_t allocations = 0, inputAllocations = 0;
    std::int64_t rounds = 0;
    // A round counts while the run lasts; should the hero be caught after all, the gestures
    // that follow land on the score page, which is not what is measured ("roundsAfterTheRun").
    std::int64_t after = 0;
    for (auto _ : state) {
        if (Modules::statusGame != StatusGame::play) {
            ++after;
            run.Round();
            continue;
        }
        if (trace) benchsupport::SetAllocationTracing(true);
        const std::uint64_t before = benchsupport::AllocationCount();
        const std::uint64_t inputBefore = run.inputAllocations;
        run.Round();
        if (trace) benchsupport::SetAllocationTracing(false);
        if (Modules::statusGame != StatusGame::play) {
            run.inputAllocations = inputBefore;
            ++after;
            continue;
        }
        allocations += benchsupport::AllocationCount() - before;
        inputAllocations += run.inputAllocations - inputBefore;
        ++rounds;
    }
    state.counters["allocsPerRound"] = double(allocations) / double(rounds ? rounds : 1);
    state.counters["inputAllocsPerRound"] = double(inputAllocations) / double(rounds ? rounds : 1);
    state.counters["roundsAfterTheRun"] = double(after);
    state.counters["status"] = double(int(Modules::statusGame));
    state.counters["score"] = double(Modules::scorePlayer);
}
BENCHMARK(BM_RunFrameWithGestures)->Unit(benchmark::kMillisecond);
