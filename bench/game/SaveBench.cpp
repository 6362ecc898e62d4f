// Cost of one save of the saved record on the real settings store (a plain entry, its
// enciphered check copy and the write-out), as the game makes it at the end of a run.
#include <benchmark/benchmark.h>

#include <filesystem>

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
}  // namespace

static void BM_SaveCoin(benchmark::State& state) {
    RealStore s;
    for (auto _ : state) {
        ++Modules::totalCoin;
        Modules::SaveCoin();
    }
}
BENCHMARK(BM_SaveCoin)->Unit(benchmark::kMicrosecond);

// The end of a run: coins, best score and the five resume-point entries.
static void BM_SaveEndOfRun(benchmark::State& state) {
    RealStore s;
    for (auto _ : state) {
        ++Modules::totalCoin;
        Modules::totalScore += 1;
        Modules::SaveCoin();
        Modules::SaveScore();
        Modules::SaveIndexTypeTerrain();
        Modules::SaveIndexRunTerrain();
        Modules::SavePointRunTerrain();
        Modules::SavePointHeroTerrain();
        Modules::SaveCodeRunTerrain();
    }
}
BENCHMARK(BM_SaveEndOfRun)->Unit(benchmark::kMicrosecond);
