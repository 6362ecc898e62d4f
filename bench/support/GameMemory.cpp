/*
 * Reads running byte totals from the asset classes and SQLite, converts them to megabytes, and
 * adds an object count from walking the current world's trees.
 */
#include "support/GameMemory.h"

#include <sqlite3.h>

#include "platform/audio/Clip.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/render/Mesh.h"
#include "platform/render/SceneComponents.h"
#include "platform/render/Texture.h"
#include "platform/text/GlyphAtlas.h"

namespace benchsupport {
namespace {

double MB(std::size_t bytes) {
    return double(bytes) / (1024.0 * 1024.0);
}

// Counts the object itself, then recurses into its children: a root with two childless children
// gives 3.
int CountObjects(const engine::GameObject& go) {
    int n = 1;
    for (const engine::GameObject* child : go.transform().children())
        n += CountObjects(*child);
    return n;
}

}  // namespace

std::map<std::string, double> GameMemoryFigures() {
    int objects = 0;
    for (const engine::GameObject* root : engine::World::Current().rootObjects())
        objects += CountObjects(*root);
    // "sceneObjects" is a plain count, not megabytes. The start-up benchmark fetches these keys
    // with at(), which throws if one is renamed here alone.
    return {
        {"meshDataMB", MB(render::MeshAsset::DataBytesAlive())},
        {"meshUploadedMB", MB(render::Mesh::UploadedBytesAlive())},
        {"texturesMB", MB(render::Texture::BytesAlive())},
        {"atlasMB", MB(text::GlyphAtlas::PageBytesAlive())},
        {"clipsMB", MB(audio::Clip::BytesAlive())},
        {"sqliteMB", MB(std::size_t(sqlite3_memory_used()))},
        {"sceneObjects", double(objects)},
    };
}

}  // namespace benchsupport
