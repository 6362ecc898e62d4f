// The game's terrain: the segment files and scene sequences of content/terrain, turned into
// segment templates and handed to the terrain pool.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

class CreatePoolTerrains;
class HighItemsController;

namespace content {

struct TerrainContentReport {
    std::vector<std::string> errors;      // "file:line: what is wrong"; the rest still loaded
    std::vector<std::string> warnings;    // loads, but something in it can never happen
    std::vector<int> normalScenes;        // for TerrainController::listIndexScenesNormal
    std::vector<int> bonusScenes;         // for TerrainController::listIndexScenesBonus
    std::vector<std::string> sceneLooks;  // by scene number: the look its segments are drawn in
    int templates = 0;
};

// The folder of the segment files: $KD_TERRAIN_DIR when set, else the one in the source tree.
std::filesystem::path TerrainContentDir();

// Reads every *.seg file of `dir` in name order, builds a template per segment and fills the
// pool's listTypeTerrain and listSceneTerrain. Every problem is logged once and reported.
TerrainContentReport LoadTerrainContent(CreatePoolTerrains& pool, const std::filesystem::path& dir);
TerrainContentReport LoadTerrainContent(CreatePoolTerrains& pool);

// The pickups that float at flight height during a jetpack, hoverbike or trampoline flight: a
// line's worth of coins and two of each power-up a flight can offer, made as the segments' own
// pickups are and kept hidden under the pool's object.
void FillHighItems(HighItemsController& pool);

}  // namespace content
