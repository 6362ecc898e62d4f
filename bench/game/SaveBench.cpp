// Cost of one save of the saved record on the real settings store (a plain entry, its
// enciphered check copy and the write-out), as the game makes it at the end of a run. Besides
// the mean, each reports the p99 and the worst single save ("p99Us", "worstUs"): the frame that
// holds a save waits that long. Thousands of saves cross several foldings of the store's log.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "core/Modules.h"
#include "persistence/SettingsBackend.h"
#include "persistence/StoreSettings.h"
#include "platform/store/SettingsStore.h"

namespace {
struct RealStore {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "kd-save-bench";
    std::unique_ptr<store::SettingsStore> store;
    std::unique_ptr<persistence::StoreSettings> settings;
    RealStore() {
        std::filesystem::remove_all(dir);
        store = store::SettingsStore::Open(dir / "settings.db");
        settings = std::make_unique<persistence::StoreSettings>(*store);
        persistence::SetSettings(settings.get());
    }
    ~RealStore() {
        persistence::SetSettings(nullptr);
        settings.reset();
        store.reset();
        std::filesystem::remove_all(dir);
    }
};

// Times each save on its own, so the rare slow one shows.
class SaveTimes {
public:
    explicit SaveTimes(benchmark::State& state) : state(state) {
        times.reserve(std::size_t(state.max_iterations));
    }
    template <class Save>
    void Time(Save save) {
        const auto start = std::chrono::steady_clock::now();
        save();
        times.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    ~SaveTimes() {
        if (times.empty()) return;
        std::sort(times.begin(), times.end());
        state.counters["p99Us"] = times[times.size() * 99 / 100];
        state.counters["worstUs"] = times.back();
    }

private:
    benchmark::State& state;
    std::vector<double> times;
};
}  // namespace

static void BM_SaveCoin(benchmark::State& state) {
    RealStore s;
    SaveTimes times(state);
    for (auto _ : state) {
        times.Time([] {
            ++Modules::totalCoin;
            Modules::SaveCoin();
        });
    }
}
BENCHMARK(BM_SaveCoin)->Unit(benchmark::kMicrosecond)->Iterations(3000);

// The end of a run: coins, best score and the five resume-point entries.
static void BM_SaveEndOfRun(benchmark::State& state) {
    RealStore s;
    SaveTimes times(state);
    for (auto _ : state) {
        times.Time([] {
            ++Modules::totalCoin;
            Modules::totalScore += 1;
            Modules::SaveCoin();
            Modules::SaveScore();
            Modules::SaveIndexTypeTerrain();
            Modules::SaveIndexRunTerrain();
            Modules::SavePointRunTerrain();
            Modules::SavePointHeroTerrain();
            Modules::SaveCodeRunTerrain();
        });
    }
}
BENCHMARK(BM_SaveEndOfRun)->Unit(benchmark::kMicrosecond)->Iterations(1000);
