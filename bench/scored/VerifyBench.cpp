// proof_bench: how many run proofs a verifier checks a second on one core. Each proof plays in a
// child process of kestrovan-scored, one at a time, so the wall time of a proof is one core's
// work; the proofs are the autopilot's five-minute run (recorded at start with the game) and an
// empty session, which is the cost of starting the game alone.
//
//   taskset -c 1 proof_bench [--benchmark_min_time=10]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "scored/Verifier.h"
#include "sim/RunProof.h"

namespace {

struct Run {
    sim::RunProof proof;
    long frames = 0;
};

const Run& Recorded() {
    static const Run run = [] {
        ::setenv("ALSOFT_DRIVERS", "null", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        char dir[] = "/tmp/proof-bench-XXXXXX";
        if (!::mkdtemp(dir)) std::abort();
        const std::string file = std::string(dir) + "/run.replay";
        const std::string command =
            std::string(KD_GAME_BINARY) +
            " --headless --autoplay --runs 1 --seed 7 --now 2026-12-22T10:00:00 --data " + dir +
            "/data --record " + file + " 2>/dev/null";
        std::FILE* p = ::popen(command.c_str(), "r");
        std::string out;
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;)
            out.append(buffer, n);
        ::pclose(p);
        std::smatch m;
        if (!std::regex_search(out, m,
                               std::regex("score=(\\d+) coins=\\d+ frames=(\\d+) hash=([0-9a-f]{16})")))
            std::abort();
        std::ifstream in(file);
        std::ostringstream text;
        text << in.rdbuf();
        // Named for the device whose score it proves, as the game posts it.
        std::string replay = text.str();
        replay.insert(replay.rfind("end "), "device bench\n");
        Run r;
        r.proof.build = std::string(sim::BuildVersion());
        r.proof.content = std::string(sim::ContentHash());
        r.proof.table = "useKestrovan";
        r.proof.idUser = "bench";
        r.proof.score = std::stoll(m[1]);
        r.frames = std::stol(m[2]);
        r.proof.hash = std::stoull(m[3], nullptr, 16);
        r.proof.replay = sim::CompressReplay(replay);
        std::fprintf(stderr, "proof_bench: a %ld-frame run (%.1f min), replay %zu bytes, %zu compressed\n",
                     r.frames, double(r.frames) / 3600.0, replay.size(), r.proof.replay.size());
        return r;
    }();
    return run;
}

void BM_VerifyAutopilotRun(benchmark::State& state) {
    const Run& run = Recorded();
    for (auto _ : state) {
        const scored::Verdict v = scored::VerifyProof(run.proof, {}, KD_SCORED_BINARY);
        if (!v.accepted) state.SkipWithError(v.reason.c_str());
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["game_s_per_s"] = benchmark::Counter(
        double(state.iterations()) * double(run.frames) / 60.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_VerifyAutopilotRun)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_VerifyEmptySession(benchmark::State& state) {
    sim::RunProof proof = Recorded().proof;
    proof.replay = sim::CompressReplay("kestrovan-replay 1\nseed 1\ndevice bench\nend 5\n");
    for (auto _ : state)
        benchmark::DoNotOptimize(scored::VerifyProof(proof, {}, KD_SCORED_BINARY));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_VerifyEmptySession)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
