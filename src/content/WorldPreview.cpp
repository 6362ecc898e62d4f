/*
 * Starts the track running for the preview and builds the skyline behind it. Start publishes the
 * backdrop even when there is no terrain; with one, it lays the track out before the status
 * becomes play.
 */
#include "content/WorldPreview.h"

#include "core/Modules.h"
#include "platform/engine/World.h"
#include "platform/render/SceneComponents.h"
#include "world/TerrainController.h"

namespace content {

void WorldPreview::Start() {
    if (backdrop) Modules::panelFakeCity = backdrop;
    if (!terrain) return;
    terrain->ResetTerrain();
    Modules::statusGame = StatusGame::play;
}

engine::GameObject* BuildFakeCity() {
    engine::GameObject* city = engine::CreateObject("PanelFakeCity");
    city->transform().SetLocalPosition({0, 0, 260});
    auto box = render::MakeMeshAsset(render::MeshData::Box({1, 1, 1}));
    auto far = std::make_shared<render::Material>();
    far->lit = false;
    far->fog = false;
    far->curved = false;
    far->color = engine::Color::FromRgba8(150, 178, 214);
    // Copied after the flags are set, so both rows are unlit, unfogged and unbent and differ only
    // in colour.
    auto near = std::make_shared<render::Material>(*far);
    near->color = engine::Color::FromRgba8(128, 156, 196);
    // Two rows of towers, the same skyline every start (its own sequence, so the game's random
    // draws are not disturbed).
    std::uint32_t state = 20261222u;
    // The shift leaves 24 bits, which a float holds exactly: a state of 2^31 gives 0.5, so next(8,
    // 16) returns 12. Adding or reordering draws changes every later tower.
    auto next = [&state](float lo, float hi) {
        state = state * 1664525u + 1013904223u;
        return lo + (hi - lo) * float(state >> 8) / float(1u << 24);
    };
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 24; ++i) {
            engine::GameObject* tower = engine::CreateObject("Tower", city);
            float w = next(8.0f, 16.0f), h = next(20.0f, 70.0f);
            // Row 0 runs from x = -190 to 189.5; row 1 is shifted by 7 to stand in its gaps.
            tower->transform().SetLocalPosition({-190.0f + float(i) * 16.5f + float(row) * 7, h * 0.5f, float(row) * -12});
            tower->transform().SetLocalScale({w, h, 6});
            auto* r = tower->AddComponent<render::MeshRenderer>();
            r->mesh = box;
            r->material = row == 0 ? far : near;
            r->sortKey = -10;
        }
    return city;
}

}  // namespace content
