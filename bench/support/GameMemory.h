// What the game's own data holds, for the memory benchmarks (each figure in MB): the CPU copies
// of the meshes ("meshDataMB") and what was uploaded of them ("meshUploadedMB"), the textures
// as sized, glyph atlas pages included ("texturesMB"; under a software GL driver this is memory
// of the process too), the glyph atlas's own pages ("atlasMB"), the sound clips ("clipsMB"),
// SQLite's heap, page cache included ("sqliteMB"), and the objects of the current scene,
// active or not ("sceneObjects").
#pragma once

#include <map>
#include <string>

namespace benchsupport {

std::map<std::string, double> GameMemoryFigures();

}  // namespace benchsupport
