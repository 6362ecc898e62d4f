// What a save costs on a real file: the game saves one entry at a time as values change
// (a coin total, a setting), and at most a few dozen at once (the settings dialog, a new day).
// The budget is a save that never stalls a frame by more than 2 ms.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/store/SettingsStore.h"

namespace {

// A store in a fresh folder under /tmp holding a record of realistic size.
class BenchStore {
public:
    BenchStore() {
        std::string pattern = "/tmp/kd-bench-store-XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr) folder = pattern;
        settings = store::SettingsStore::Open(folder / "settings.db");
        for (int i = 0; i < 80; ++i)
            settings->SetString("Save" + std::to_string(i), std::string(48, 'r'));
        settings->Save();
    }
    ~BenchStore() {
        settings.reset();
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }

    std::filesystem::path folder;
    std::unique_ptr<store::SettingsStore> settings;
};

// The budget is about the slow saves, not the mean: every thousand or so saves one folds the
// write-ahead log back into the database, and the disk's flush time varies. The counters show
// the 99th and 99.9th percentile and the worst save of the run.
void BM_SaveOneChangedEntry(benchmark::State& state) {
    BenchStore bench;
    int coins = 0;
    std::vector<double> micros;
    micros.reserve(1 << 20);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        bench.settings->SetString("SaveCoin", std::to_string(++coins));
        if (!bench.settings->Save()) state.SkipWithError("save failed");
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    const auto at = [&](double fraction) {
        return micros[static_cast<std::size_t>(fraction * (micros.size() - 1))];
    };
    state.counters["p99_us"] = at(0.99);
    state.counters["p999_us"] = at(0.999);
    state.counters["worst_us"] = micros.back();
}
BENCHMARK(BM_SaveOneChangedEntry)->Unit(benchmark::kMicrosecond);

void BM_SaveFortyChangedEntries(benchmark::State& state) {
    BenchStore bench;
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int i = 0; i < 40; ++i)
            bench.settings->SetString("Save" + std::to_string(i), std::to_string(round * 100 + i));
        if (!bench.settings->Save()) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveFortyChangedEntries)->Unit(benchmark::kMicrosecond);

// Every save method writes its entry even when the value did not change.
void BM_SaveUnchangedEntry(benchmark::State& state) {
    BenchStore bench;
    for (auto _ : state) {
        bench.settings->SetString("SaveCoin", "120");
        benchmark::DoNotOptimize(bench.settings->Save());
    }
}
BENCHMARK(BM_SaveUnchangedEntry);

}  // namespace
