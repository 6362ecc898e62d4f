/*
 * Turns text segment files into template objects and scene lists for the terrain pool, and fills a
 * second pool with flight pickups from a segment written inline. Loading runs in a fixed order:
 * choose the folder, parse its files into one shared result, build a template for each distinct
 * segment, then check the scenes against the finished template list. Problems in files or scenes
 * are logged and collected in the report, while the rest of the content still loads.
 */
#include "content/TerrainContent.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <numbers>
#include <sstream>

#include "platform/audio/Clip.h"
#include "platform/engine/LayerLog.h"
#include "platform/engine/World.h"
#include "world/CreatePoolTerrains.h"
#include "world/HighItemsController.h"
#include "world/ItemInformation.h"
#include "world/SegmentBuilder.h"
#include "world/SegmentFile.h"
#include "world/TerrainInformation.h"

namespace content {

namespace {

// A two-tone train horn, so the content needs no sound file.
std::shared_ptr<const audio::Clip> MakeHorn() {
    constexpr int rate = 22050;
    constexpr float seconds = 0.9f;
    std::vector<float> samples(std::size_t(rate * seconds));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const float t = float(i) / float(rate);
        // The envelope rises over the first 1/30 s and falls over the last 1/8 s, so the clip
        // starts at zero and ends close to it, without a click.
        const float envelope = std::min(1.0f, t * 30.0f) * std::min(1.0f, (seconds - t) * 8.0f);
        float s = 0;
        for (float f : {311.0f, 370.0f}) {
            // A soft square: a few odd harmonics.
            for (int h = 1; h <= 5; h += 2)
                s += std::sin(2 * std::numbers::pi_v<float> * f * float(h) * t) / float(h);
        }
        // Each tone is bounded by 1 + 1/3 + 1/5, about 1.53, so two reach at most 3.07; times 0.22
        // that is about 0.67, inside the -1 to 1 range.
        samples[i] = 0.22f * envelope * s;
    }
    return audio::Clip::Create("audioHorn", rate, std::move(samples));
}

// Logging comes first because the move hands the text over to the list.
void Report(std::vector<std::string>& list, std::string message) {
    engine::Logf("terrain: %s", message.c_str());
    list.push_back(std::move(message));
}

}  // namespace

std::filesystem::path TerrainContentDir() {
    // An empty variable counts as unset. The folder is not checked here; a wrong one shows up
    // later as the "no segment files" error.
    if (const char* dir = std::getenv("KD_TERRAIN_DIR"); dir && *dir) return dir;
    // An installed game (or server) reads the segments installed beside it; a build reads them
    // from the sources it was built from.
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        // Two steps up from the program: /opt/game/bin/run looks in
        // /opt/game/share/kestrovan-dash/terrain.
        const std::filesystem::path installed =
            program.parent_path().parent_path() / "share" / "kestrovan-dash" / "terrain";
        if (std::filesystem::is_directory(installed, error)) return installed;
    }
    return KD_TERRAIN_SOURCE_DIR;
}

TerrainContentReport LoadTerrainContent(CreatePoolTerrains& pool) {
    return LoadTerrainContent(pool, TerrainContentDir());
}

TerrainContentReport LoadTerrainContent(CreatePoolTerrains& pool, const std::filesystem::path& dir) {
    TerrainContentReport report;
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // The error_code forms keep a missing folder from throwing; it simply yields no files.
    // Subfolders are not entered.
    for (auto it = std::filesystem::directory_iterator(dir, error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error))
        if (it->path().extension() == ".seg") files.push_back(it->path());
    // Returns before the pool is touched, so its earlier lists stay as they were.
    if (files.empty()) {
        Report(report.errors, "no segment files (*.seg) in " + dir.string() +
                                  "; set KD_TERRAIN_DIR to the folder content/terrain of the game's sources");
        return report;
    }
    // Directory order is unspecified. Sorting fixes the template order and decides which of two
    // segments with the same code counts as the first.
    std::sort(files.begin(), files.end());

    segments::SegmentFile parsed;
    for (const auto& path : files) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        if (in) text << in.rdbuf();
        // The test is on the input stream: an empty file puts only the string stream in a failed
        // state, so it is parsed as empty text and not reported as unreadable.
        if (!in) {
            Report(report.errors,
                   path.string() + ": cannot be read; check that the file exists and is readable");
            continue;
        }
        segments::ParseSegments(text.str(), path.filename().string(), parsed);
    }
    for (const auto& e : parsed.errors)
        Report(report.errors, e.Text());

    segments::SegmentBuilder builder(engine::World::Current());
    builder.hornClip = MakeHorn();
    // Holds pointers into parsed.segments, so that list must not change while the loop runs.
    std::map<std::string, const segments::SegmentDef*> seen;
    // Cleared so that a repeated load replaces the templates instead of adding to them.
    pool.listTypeTerrain.clear();
    for (const auto& def : parsed.segments) {
        auto [it, fresh] = seen.emplace(def.code, &def);
        if (!fresh) {
            Report(report.errors, def.file + ":" + std::to_string(def.line) + ": segment " + def.code +
                                      " is defined twice (first at " + it->second->file + ":" +
                                      std::to_string(it->second->line) + "); the second is left out");
            continue;
        }
        // Skipped duplicates leave no gap: definitions A, B, A, C give templates A, B, C, with C
        // at index 2, not 3.
        pool.listTypeTerrain.emplace_back(builder.Build(def));
    }
    report.templates = int(pool.listTypeTerrain.size());

    // Must follow the build loop, since the scenes are checked against the templates that were
    // really made.
    segments::SceneCheck check = segments::SegmentBuilder::CheckScenes(parsed.scenes, pool.listTypeTerrain);
    for (auto& e : check.errors)
        Report(report.errors, std::move(e));
    for (auto& w : check.warnings)
        Report(report.warnings, std::move(w));
    pool.listSceneTerrain = std::move(check.listSceneTerrain);
    report.normalScenes = std::move(check.normalScenes);
    report.bonusScenes = std::move(check.bonusScenes);
    report.sceneLooks = std::move(check.sceneLooks);
    return report;
}

void FillHighItems(HighItemsController& pool) {
    // Sixteen coins (two a row) in the middle lane, and the power-ups beside them: sneakers,
    // magnet, jetpack, multiplier and hoverbike, twice each; all at flight height.
    static constexpr std::string_view kHighItems = R"(look city
segment HighItems
  menu no
  walls none
  dressing no
  rows
    s*  c*  m*
    j*  c*  x*
    v*  c*  .
    .   c*  .
    s*  c*  m*
    j*  c*  x*
    v*  c*  .
    .   c*  .
  end
)";
    const segments::SegmentFile parsed = segments::ParseSegments(kHighItems, "high-items");
    for (const auto& e : parsed.errors)
        engine::Logf("terrain: %s", e.Text().c_str());
    // Guards the front() call below; with no segment the pool is left unfilled.
    if (parsed.segments.empty()) return;
    segments::SegmentBuilder builder(engine::World::Current());
    engine::GameObject* made = builder.Build(parsed.segments.front());
    auto* info = made ? made->GetComponent<TerrainInformation>() : nullptr;
    if (!info) return;
    engine::GameObject& holder = pool.gameObject();
    // Copies go under the pool's own object, not the built segment, so the child lists walked
    // below do not change during the loops.
    const auto take = [&](engine::GameObject* original, std::vector<engine::Ref<engine::GameObject>>& into) {
        engine::GameObject* copy = engine::Instantiate(*original, &holder);
        copy->SetActive(false);
        into.emplace_back(copy);
    };
    if (engine::GameObject* displays = info->containDisplays.get())
        for (engine::GameObject* item : displays->transform().children())
            if (item->GetComponent<ItemInformation>()) take(item, pool.listItems);
    // Coins sit one level deeper than the other pickups, inside groups, hence the extra loop.
    if (engine::GameObject* coins = info->coinDisplays.get())
        for (engine::GameObject* group : coins->transform().children())
            for (engine::GameObject* coin : group->transform().children())
                if (coin->GetComponent<ItemInformation>()) take(coin, pool.listCoins);
}

}  // namespace content
