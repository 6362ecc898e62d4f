#include "world/TerrainController.h"

// Reads the shown chain of segments: built by the terrain feature.
engine::Vec4 TerrainController::GetPointRunTerrain() {
    return {};
}
