// What keeping a session for its run proofs costs a frame: the autopilot plays from the menu
// through its runs, and each frame's session bookkeeping and game step are timed and their heap
// allocations counted, without a score server (/0) and with one (/1: the inputs and the
// server's answers are kept, in room taken at the session's start). The server is an address
// nobody listens on, so every request fails at once and the answers kept are those failures.
// "sessionAllocsPerFrame" counts the session's own work and the input hooks that record the
// finger, "allocsPerFrame" the whole frame: keeping the session for its proofs must add to
// neither.
//
// BM_FiveMinuteProofSize: the size of a five-minute run's proof as a window plays it, where
// every frame has its own measured time: the autopilot plays five minutes with frame times
// spread around 1/60 s as a paced window measures them, until five minutes have been played in
// runs (the autopilot's runs are shorter with these frame times, so several runs and the pages
// between them), recorded, and the replay compressed.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "app/GameHost.h"
#include "app/Options.h"
#include "app/Session.h"
#include "core/Modules.h"
#include "sim/RunProof.h"
#include "support/AllocationCounter.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kd-proof-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) path = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

app::Options SessionOptions(const TempDir& dir) {
    ::setenv("ALSOFT_DRIVERS", "null", 0);
    app::Options options;
    options.headless = true;
    options.autoplay = true;
    options.dataDir = (dir.path / "data").string();
    options.seed = 7;
    options.now = "2026-12-22T10:00:00";
    options.deviceId = "0123456789abcdef0123";
    return options;
}

}  // namespace

static void BM_SessionFrame(benchmark::State& state) {
    TempDir dir;
    app::Options options = SessionOptions(dir);
    if (state.range(0) == 1) options.scoreServer = "http://127.0.0.1:9/";
    app::GameHost host(options);
    std::string error;
    if (!host.Boot(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    app::Session session(host, host.options(), nullptr);
    auto frame = [&](std::uint64_t& sessionAllocs) {
        float seconds = kFrame;
        const std::uint64_t before = benchsupport::AllocationCount();
        const bool going = session.BeforeFrame(seconds);
        host.StepInput();
        sessionAllocs += benchsupport::AllocationCount() - before;
        host.StepWorld(seconds);
        return going;
    };
    std::uint64_t ignored = 0;
    // Warm up: the menu and the first minute of the run.
    for (int i = 0; i < 4800; ++i)
        frame(ignored);
    std::uint64_t sessionAllocs = 0, allocs = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        const std::uint64_t before = benchsupport::AllocationCount();
        frame(sessionAllocs);
        allocs += benchsupport::AllocationCount() - before;
        ++frames;
    }
    session.Finish();
    state.counters["sessionAllocsPerFrame"] = double(sessionAllocs) / double(frames ? frames : 1);
    state.counters["allocsPerFrame"] = double(allocs) / double(frames ? frames : 1);
}
BENCHMARK(BM_SessionFrame)->Arg(0)->Arg(1)->Iterations(6000)->Unit(benchmark::kMicrosecond);

static void BM_FiveMinuteProofSize(benchmark::State& state) {
    for (auto _ : state) {
        TempDir dir;
        app::Options options = SessionOptions(dir);
        options.record = (dir.path / "run.replay").string();
        app::GameHost host(options);
        std::string error;
        if (!host.Boot(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        std::size_t text = 0, compressed = 0;
        long played = 0;
        {
            app::Session session(host, host.options(), nullptr);
            std::mt19937 spread(7);
            std::normal_distribution<float> jitter(0.0f, 0.0004f);
            while (played < 5 * 60 * 60) {
                float seconds = std::clamp(kFrame + jitter(spread), 0.012f, 0.025f);
                if (!session.BeforeFrame(seconds)) break;
                host.Step(seconds);
                if (Modules::statusGame == StatusGame::play) ++played;
            }
            session.Finish();
        }
        std::ifstream in(options.record);
        std::ostringstream all;
        all << in.rdbuf();
        text = all.str().size();
        compressed = sim::CompressReplay(all.str()).size();
        state.counters["runFrames"] = double(played);
        state.counters["replayBytes"] = double(text);
        state.counters["compressedBytes"] = double(compressed);
    }
}
BENCHMARK(BM_FiveMinuteProofSize)->Iterations(1)->Unit(benchmark::kSecond);
