/*
 * Turns a segment definition into a template object tree, and checks scene definitions against
 * finished templates. Build runs a short-lived assembly that lays ground, walls, roof and
 * roadside, then goes through each lane twice: first for barriers and pickups, then for coins.
 * What is shown and what may replace it hang under separate containers, which TerrainInformation
 * points to. The ground has to come before the track, since its slabs collect the kerbs the track
 * draws, and the containers before the lanes that fill them. CheckScenes stands apart and only
 * reads templates that already exist.
 */
#include "world/SegmentBuilder.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <set>

#include "core/GameEnums.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/SceneComponents.h"
#include "world/BarrierController.h"
#include "world/BarrierInformation.h"
#include "world/BonusRoadDown.h"
#include "world/ChangeLightFence.h"
#include "world/ItemInformation.h"
#include "world/RotateSkyBox.h"
#include "world/SegmentModels.h"

namespace segments {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec3;

// Lanes 0, 1 and 2 lie at minus one lane width, 0 and plus one lane width.
float LaneX(int lane) {
    return float(lane - 1) * kLaneWidth;
}
// Row 0 is the far end of the segment; the segment's position is its centre.
float RowZ(const SegmentDef& s, int row) {
    // In a segment four row lengths long, row 0 is centred at 0.5 * 4 - 0.5 = 1.5 row lengths and
    // row 3 at -1.5, so z falls as the row number grows.
    return 0.5f * s.length - (float(row) + 0.5f) * kRowLength;
}

// The fixed measures and rules behind one barrier symbol. partY is the height of a part's centre,
// so a train box 4.3 high at 2.25 reaches from 0.1 to 4.4. For trains the z of colliderSize is not
// used: MakeBarrier gives the whole train one box of its own length.
struct BarrierKind {
    ModelKind model;
    float partY;
    Vec3 colliderSize;
    float length;  // per row for trains, else the obstacle's own depth
    TypeBarrier typeBarrier;
    // The default only; a cell may name its own way of falling. supportSkis, in contrast, can be
    // switched on by a cell but not off.
    TypeFalling typeFalling;
    bool supportSkis;
};

const BarrierKind& BarrierKindOf(char symbol) {
    static const std::map<char, BarrierKind> kinds = {
        {'T',
         {ModelKind::trainCar,
          2.25f,
          {3.8f, 4.3f, 4.8f},
          kRowLength,
          TypeBarrier::normal,
          TypeFalling::front,
          false}},
        {'M',
         {ModelKind::movingCar,
          2.25f,
          {3.8f, 4.3f, 4.8f},
          kRowLength,
          TypeBarrier::normal,
          TypeFalling::front,
          false}},
        {'L',
         {ModelKind::lowBarrier,
          1.0f,
          {4.0f, 1.4f, 0.6f},
          1.0f,
          TypeBarrier::normal,
          TypeFalling::back,
          true}},
        {'H',
         {ModelKind::highBarrier,
          3.0f,
          {4.4f, 1.2f, 0.4f},
          1.0f,
          TypeBarrier::normal,
          TypeFalling::back,
          false}},
        {'S',
         {ModelKind::slowBarrier,
          0.4f,
          {4.0f, 0.8f, 0.6f},
          1.0f,
          TypeBarrier::slowSpeed,
          TypeFalling::back,
          true}},
        {'A',
         {ModelKind::barricade,
          1.3f,
          {4.2f, 2.6f, 0.8f},
          1.0f,
          TypeBarrier::alwaysFall,
          TypeFalling::front,
          false}},
        {'R',
         {ModelKind::ramp,
          1.9f,
          {3.8f, 3.8f, 4.8f},
          kRowLength,
          TypeBarrier::neverFall,
          TypeFalling::back,
          true}},
    };
    // A symbol without an entry throws std::out_of_range, so callers test KindOfSymbol first or
    // pass a known symbol.
    return kinds.at(symbol);
}

// What one pickup symbol stands for. ModelKind::count marks a kind that is built without a model.
struct PickupKind {
    TypeItems type;
    ModelKind model;
    const char* name;
};

const PickupKind& PickupKindOf(char symbol) {
    static const std::map<char, PickupKind> kinds = {
        {'c', {TypeItems::coin, ModelKind::coin, "Coin"}},
        {'k', {TypeItems::key, ModelKind::key, "Key"}},
        {'s', {TypeItems::sneaker, ModelKind::sneaker, "Sneaker"}},
        {'m', {TypeItems::magnet, ModelKind::magnet, "Magnet"}},
        {'j', {TypeItems::jetpack, ModelKind::jetpack, "Jetpack"}},
        {'t', {TypeItems::trampoline, ModelKind::trampoline, "Trampoline"}},
        {'x', {TypeItems::xpoint, ModelKind::xpoint, "XPoint"}},
        {'h', {TypeItems::hoverboard, ModelKind::hoverboard, "Hoverboard"}},
        {'b', {TypeItems::scoreBooster, ModelKind::scoreBooster, "ScoreBooster"}},
        {'d', {TypeItems::headStart, ModelKind::headStart, "HeadStart"}},
        {'y', {TypeItems::mysteryBox, ModelKind::mysteryBox, "MysteryBox"}},
        {'v', {TypeItems::hoverbike, ModelKind::hoverbike, "Hoverbike"}},
        {'p', {TypeItems::balloon, ModelKind::balloon, "Balloon"}},
        {'q', {TypeItems::missions, ModelKind::count, "Missions"}},
        {'l', {TypeItems::challenge, ModelKind::count, "Challenge"}},
        {'g', {TypeItems::nextGate, ModelKind::gate, "NextGate"}},
        {'r', {TypeItems::roadBonus, ModelKind::roadBonus, "RoadBonus"}},
        {'o', {TypeItems::boxBonus, ModelKind::boxBonus, "BoxBonus"}},
    };
    // Throws std::out_of_range for an unlisted symbol, which includes any barrier symbol.
    return kinds.at(symbol);
}

// Finds a layer by its name and defines it under `number` only if the name is not yet known. The
// result can therefore differ from `number`, and callers must use what is returned.
int NamedLayer(const char* name, int number) {
    int layer = engine::Layers::NameToLayer(name);
    if (layer >= 0) return layer;
    engine::Layers::Define(number, name);
    return number;
}

// A small, fixed hash so the dressing of a segment looks the same on every start.
std::uint32_t Hash(std::string_view text, std::uint32_t salt) {
    // The salt goes into the start value, so one segment code yields a separate result for each
    // salt. The arithmetic is unsigned and wraps by design.
    std::uint32_t h = 2166136261u ^ salt;
    for (char c : text)
        h = (h ^ std::uint8_t(c)) * 16777619u;
    // The closing shifts mix high bits into the low ones, which matter because Unit takes a
    // remainder.
    h ^= h >> 15;
    h *= 0x2c1b3c6dU;
    h ^= h >> 12;
    return h;
}
// Maps the hash to one of 1000 even steps from 0 to 1, both ends included: remainder 0 gives 0 and
// remainder 999 gives 1.
float Unit(std::string_view text, std::uint32_t salt) {
    return float(Hash(text, salt) % 1000u) / 999.0f;
}

// Holds the working state for building a single segment. The definition, the horn and the palette
// are kept by reference and must outlive it. Kerbs pile up in a member that is not cleared, so
// each instance is meant for one call of Run.
class SegmentAssembly {
public:
    SegmentAssembly(engine::World& world, const SegmentDef& s, const std::shared_ptr<const audio::Clip>& horn)
        : world_(world),
          s_(s),
          horn_(horn),
          palette_(SegmentModels::Palette(s.look)),
          material_(SegmentModels::MaterialFor(s.look)) {}

    GameObject* Run() {
        root_ = world_.CreateTemplate(s_.code);
        auto* info = root_->AddComponent<TerrainInformation>();
        info->codeTerrain = s_.code;
        info->lengthTerrain = s_.length;
        info->listTerrainRan = s_.ran;
        info->percentRan = s_.percentRan;
        info->supportMenu = s_.menu;

        Ground();
        Walls();
        if (s_.tunnel) Roof();
        // Without dressing the roadside is not built and objectTwoSide is left as it was created.
        if (s_.dressing) info->objectTwoSide = TwoSide();
        // Coins get containers of their own, apart from other pickups and barriers. All four must
        // exist before the Lane calls below, which create their objects under them.
        displays_ = Child(root_, "Displays");
        insteads_ = Child(root_, "Insteads");
        coinDisplays_ = Child(root_, "CoinDisplays");
        coinInsteads_ = Child(root_, "CoinInsteads");
        info->containDisplays = displays_;
        info->containInsteads = insteads_;
        info->coinDisplays = coinDisplays_;
        info->coinInsteads = coinInsteads_;
        for (int lane = 0; lane < 3; ++lane)
            Lane(lane);
        // The tunnel's start and end markers are listed as child objects rather than put among the
        // displays, so no percentage or alternative applies to them here.
        if (s_.tunnel) info->listObjectChilds.emplace_back(Markers());
        return root_;
    }

private:
    // The position is relative to the parent; left out, the child sits at the parent's origin.
    GameObject* Child(GameObject* parent, std::string_view name, Vec3 position = {}) {
        GameObject* go = world_.CreateObject(name, parent);
        go->transform().SetLocalPosition(position);
        return go;
    }

    // Glow swaps the look's material for the shared glowing one; the tint is set either way.
    // Meshes and materials are shared, so anything particular to one object belongs in its
    // renderer or transform.
    void Show(GameObject* go, ModelKind kind, Color tint, bool glow = false) {
        auto* r = go->AddComponent<render::MeshRenderer>();
        r->mesh = SegmentModels::Mesh(kind);
        r->material = glow ? SegmentModels::GlowMaterial() : material_;
        r->tint = tint;
        r->sortKey = SortKeyOf(kind);
    }

    // The big near surfaces (ground, walls, the tunnel) are drawn first, so a software
    // rasterizer's depth test skips most of what stands behind them instead of shading it twice.
    static std::int32_t SortKeyOf(ModelKind kind) {
        switch (kind) {
            case ModelKind::ground:
            case ModelKind::tile:
            case ModelKind::wall:
            case ModelKind::roof:
            case ModelKind::portal:
            case ModelKind::tunnelRib:
                return kOccluderSortKey;
            default:
                return 0;
        }
    }
    static constexpr std::int32_t kOccluderSortKey = -20;
    // The track goes down before the ground it lies on: the ground under its bed then fails the
    // depth test rather than being shaded and drawn over.
    static constexpr std::int32_t kTrackSortKey = kOccluderSortKey - 1;

    // Size and centre are in the object's own space. Objects stretched by their scale take a box
    // of size one, while unscaled ones pass their real measures.
    physics::BoxCollider* Box(GameObject* go, Vec3 size, Vec3 center = {}, bool trigger = false) {
        auto* c = go->AddComponent<physics::BoxCollider>();
        c->size = size;
        c->center = center;
        c->isTrigger = trigger;
        return c;
    }

    // Lays the ground in one of two ways: a separate tile for each cell, or one long slab for each
    // unbroken run in a lane. Cells without ground become holes in both. Every piece is 1 high and
    // centred at -0.5, so its top is at height 0.
    void Ground() {
        GameObject* ground = Child(root_, "Ground");
        GameObject* track = Child(root_, "Track");
        const int terrain = SegmentBuilder::TerrainLayer();
        const int rows = int(s_.rows.size());
        for (int lane = 0; lane < 3; ++lane) {
            const Color tint = lane == 1 ? palette_.groundAlt : palette_.ground;
            if (s_.tiles) {
                for (int row = 0; row < rows; ++row) {
                    if (!s_.rows[std::size_t(row)][std::size_t(lane)].ground) continue;
                    GameObject* tile = Child(ground, "Tile", {LaneX(lane), -0.5f, RowZ(s_, row)});
                    // Taking 0.2 off both sides leaves a visible gap of 0.2 between neighbouring
                    // tiles.
                    tile->transform().SetLocalScale({kLaneWidth - 0.2f, 1.0f, kRowLength - 0.2f});
                    tile->layer = terrain;
                    // Tiles alternate in colour from row to row, whereas slabs differ by lane.
                    Show(tile, ModelKind::tile, (row % 2) ? palette_.ground : palette_.groundAlt);
                    Box(tile, Vec3::One());
                    // Each tile is its own parentTran, so it is handled separately from its
                    // neighbours.
                    tile->AddComponent<BonusRoadDown>()->parentTran = tile;
                }
                continue;
            }
            // One slab per run of ground rows in a lane.
            for (int row = 0; row < rows;) {
                if (!s_.rows[std::size_t(row)][std::size_t(lane)].ground) {
                    ++row;
                    continue;
                }
                // `end` is one past the last ground row. With ground in rows 2 to 4, end is 5, n
                // is 3 and z is the mean of rows 2 and 4, which is the centre of row 3.
                int end = row;
                while (end < rows && s_.rows[std::size_t(end)][std::size_t(lane)].ground)
                    ++end;
                const float n = float(end - row);
                const float z = 0.5f * (RowZ(s_, row) + RowZ(s_, end - 1));
                GameObject* slab = Child(ground, "Ground", {LaneX(lane), -0.5f, z});
                slab->transform().SetLocalScale({kLaneWidth, 1.0f, n * kRowLength});
                slab->layer = terrain;
                Show(slab, ModelKind::ground, tint);
                Box(slab, Vec3::One());
                // The middle lane has no outer edge. The kerb is only noted down here, with the
                // slab's own length and centre, and drawn later by Track.
                if (lane != 1) Kerb(lane, n, z);
                // The loop header has no step of its own, so this jump is what moves it past the
                // finished slab.
                row = end;
            }
        }
        // Tiled segments get no rails, lane lines or kerbs.
        if (!s_.tiles) Track(track);
    }

    // The track on the ground: rails in every lane and dashes between lanes, row by row, and
    // kerbs along the outer edges, where there is ground to lay them on. Each is one shared mesh
    // drawn instanced (many small instances cost far less to draw than one merged mesh a segment).
    void Track(GameObject* track) {
        const render::MeshAssetPtr rails = SegmentModels::Track(s_.look);
        const render::MaterialPtr trackMaterial = SegmentModels::TrackMaterial(s_.look);
        for (int row = 0; row < int(s_.rows.size()); ++row) {
            const auto& cells = s_.rows[std::size_t(row)];
            for (int lane = 0; lane < 3; ++lane) {
                if (!cells[std::size_t(lane)].ground) continue;
                auto* r = Child(track, "Rails", {LaneX(lane), 0, RowZ(s_, row)})
                              ->AddComponent<render::MeshRenderer>();
                r->mesh = rails;
                r->material = trackMaterial;
                r->sortKey = kTrackSortKey;
            }
            // Gap 0 lies between lanes 0 and 1, gap 1 between lanes 1 and 2. A dash needs ground
            // on both sides, and its height of 0.02 keeps it clear of the slab tops at 0.
            for (int gap = 0; gap < 2; ++gap)
                if (cells[std::size_t(gap)].ground && cells[std::size_t(gap + 1)].ground)
                    Show(Child(track, "LaneLine", {LaneX(gap) + 0.5f * kLaneWidth, 0.02f, RowZ(s_, row)}),
                         ModelKind::laneLine, Color::White());
        }
        for (const auto& [at, size] : kerbs_) {
            GameObject* kerb = Child(track, "Kerb", at);
            kerb->transform().SetLocalScale(size);
            Show(kerb, ModelKind::kerb, Color::White());
        }
    }

    // A kerb along the outer edge of an outer lane's ground.
    void Kerb(int lane, float rows, float z) {
        // The ground's outer edge is 1.5 lane widths from the middle. A kerb 0.6 wide centred 0.3
        // inside that edge ends flush with it, and one 0.3 high centred at 0.15 rests on the
        // ground.
        const float side = lane == 0 ? -1.0f : 1.0f;
        kerbs_.push_back({{side * (1.5f * kLaneWidth - 0.3f), 0.15f, z}, {0.6f, 0.3f, rows * kRowLength}});
    }

    void Walls() {
        GameObject* walls = Child(root_, "Walls");
        const int barrier = SegmentBuilder::BarrierLayer();
        auto wall = [&](bool left) {
            // A tunnel's walls rise to its ceiling.
            const float height = s_.tunnel ? kTunnelCeiling : 5.0f;
            GameObject* w =
                Child(walls, left ? "WallLeft" : "WallRight", {left ? -kWallX : kWallX, 0.5f * height, 0});
            // The wall is stretched to the segment's full length, and its unit box stretches along
            // with it.
            w->transform().SetLocalScale({1.0f, height, s_.length});
            w->layer = barrier;
            Show(w, ModelKind::wall, palette_.wall);
            Box(w, Vec3::One());
            // A wall is a barrier to the touch code, but one marked as never felling the hero and
            // never destroyed. It names itself as parentBarrier because no larger object stands
            // behind it, and the side flags tell left from right.
            auto* bi = w->AddComponent<BarrierInformation>();
            bi->typeBarrier = TypeBarrier::neverFall;
            bi->isWallLeft = left;
            bi->isWallRight = !left;
            bi->neverDestroy = true;
            bi->parentBarrier = w;
        };
        if (s_.walls == Walls::both || s_.walls == Walls::left) wall(true);
        if (s_.walls == Walls::both || s_.walls == Walls::right) wall(false);
    }

    // The tunnel: a ceiling high over the track, seen from below, ribs across it, lamps along
    // both walls and under the ceiling, and the face of a hill around each mouth. Only the
    // ceiling is solid; the rest is looked at.
    void Roof() {
        // The slab is 1 thick and centred half a unit above the ceiling height, so its underside
        // is exactly at kTunnelCeiling. The extra 1 in width takes it to the outer faces of the
        // walls, which are 1 thick and centred on kWallX.
        GameObject* roof = Child(root_, "Roof", {0, kTunnelCeiling + 0.5f, 0});
        roof->transform().SetLocalScale({2 * kWallX + 1, 1.0f, s_.length});
        roof->layer = SegmentBuilder::TerrainLayer();
        Show(roof, ModelKind::roof, palette_.roof);
        Box(roof, Vec3::One());
        // The looked-at parts merge into two meshes of the segment's own: concrete and lamps.
        render::MeshData concrete, lamps;
        // One bay for each full 10 units and at least one, stretched to fill the length: 35 units
        // give 3 bays of about 11.67, centred at 11.67, 0 and -11.67.
        const int bays = std::max(1, int(s_.length / 10.0f));
        const render::MeshData& lamp = SegmentModels::Data(ModelKind::tunnelLamp);
        for (int i = 0; i < bays; ++i) {
            const float z = 0.5f * s_.length - (float(i) + 0.5f) * (s_.length / float(bays));
            // Ribs stand 2.5 further along than the lamps of the same bay, so the two do not
            // overlap.
            concrete.Append(SegmentModels::Data(ModelKind::tunnelRib),
                            engine::Mat4::Translation({0, 0, z + 2.5f}));
            for (float side : {-1.0f, 1.0f})
                lamps.Append(lamp,
                             engine::Mat4::Translation({side * (0.5f * kTunnelOpenWidth - 0.15f), 7.5f, z}));
            // The ceiling lamp is the wall lamp's mesh turned a quarter circle about the track's
            // direction.
            lamps.Append(lamp, engine::Mat4::TRS({0, kTunnelCeiling - 0.1f, z},
                                                 engine::Quat::Euler({0, 0, 90}), Vec3::One()));
        }
        // One hill face at each end, half a length from the centre.
        for (float end : {-1.0f, 1.0f})
            concrete.Append(SegmentModels::Data(ModelKind::portal),
                            engine::Mat4::Translation({0, 0, end * 0.5f * s_.length}));
        GameObject* inside = Child(root_, "TunnelInside");
        auto* r = inside->AddComponent<render::MeshRenderer>();
        r->mesh = render::MakeMeshAsset(std::move(concrete));
        r->material = material_;
        r->tint = palette_.roof;
        r->sortKey = kOccluderSortKey;
        // The lamps need a renderer of their own because they use another material than the
        // concrete.
        auto* glow = Child(inside, "Lamps")->AddComponent<render::MeshRenderer>();
        glow->mesh = render::MakeMeshAsset(std::move(lamps));
        glow->material = SegmentModels::GlowMaterial();
    }

    // Sets out the roadside in bays of about 10 units, one place on each side of the track per
    // bay. What stands there follows from the look and from two numbers hashed from the segment
    // code, so changing a code or a salt rearranges its roadside.
    GameObject* TwoSide() {
        GameObject* side = Child(root_, "TwoSide");
        const int count = std::max(1, int(s_.length / 10.0f));
        for (int i = 0; i < count; ++i) {
            const float z = 0.5f * s_.length - (float(i) + 0.5f) * (s_.length / float(count));
            for (float sx : {-1.0f, 1.0f}) {
                // Left and right places get neighbouring salts: bay 2 uses 4 on the left and 5 on
                // the right. The offset of 101 gives the second number a salt well away from the
                // first.
                const std::uint32_t salt = std::uint32_t(i * 2 + (sx > 0));
                const float u = Unit(s_.code, salt), v = Unit(s_.code, salt + 101);
                // The blend factor is either 0 or 1, so this picks one of the two dressing colours
                // and does not mix them.
                const Color tint = Lerp(palette_.dressingA, palette_.dressingB, v > 0.5f ? 1.0f : 0.0f);
                if (s_.look == "city") {
                    // Buildings are 8 to 22 high; centring them at h / 2 puts their foot on the
                    // ground.
                    const float h = 8 + 14 * u;
                    Prop(side, ModelKind::building, {sx * (14 + 2 * v), h / 2, z}, {7, h, 8}, tint);
                    // Bays 1, 4, 7 and so on may have lights. Each side tests its own u, the right
                    // wanting it above 0.5 and the left not above, so such a bay can have two
                    // lights, one or none.
                    if (i % 3 == 1 && (sx > 0) == (u > 0.5f))
                        TrafficLight(side, {sx * 9.6f, 0, z + 3}, sx, true);
                } else if (s_.look == "harbour") {
                    if (u < 0.3f)
                        Prop(side, ModelKind::crane, {sx * 16, 9, z}, {sx * 12, 18, 1.5f},
                             palette_.dressingA);
                    // A v of 0 gives one container, 0.5 gives two, and exactly 1 gives four, the
                    // highest stack.
                    const int stack = 1 + int(v * 3);
                    // Containers are 2.6 high, so centres at 1.3, 3.9 and so on stack them without
                    // gaps. A salt per level lets the colours differ within a stack.
                    for (int k = 0; k < stack; ++k)
                        Prop(side, ModelKind::container, {sx * 12, 1.3f + 2.6f * float(k), z},
                             {3, 2.6f, 6.2f},
                             Lerp(palette_.dressingA, palette_.dressingB,
                                  Unit(s_.code, salt + 7 + std::uint32_t(k))));
                } else if (s_.look == "desert") {
                    // Lowering the centre by 0.5 sinks the foot of the rock into the ground.
                    const float h = 4 + 8 * u;
                    Prop(side, ModelKind::rock, {sx * (13 + 3 * v), h / 2 - 0.5f, z}, {7, h, 8},
                         palette_.dressingA);
                    // Values of v from 0.3 to 0.6 leave the place with its rock alone.
                    if (v > 0.6f)
                        Prop(side, ModelKind::cactus, {sx * 10.5f, 2, z + 3}, {3, 4, 3}, palette_.dressingB);
                    else if (v < 0.3f)
                        WindPump(side, {sx * 10.8f, 0, z + 3});
                } else if (s_.look == "night") {
                    // Dark towers with lit windows, now and then a neon sign facing the track.
                    const float h = 10 + 16 * u;
                    const Vec3 at{sx * (14 + 2 * v), h / 2, z}, size{7, h, 8};
                    Prop(side, ModelKind::building, at, size, tint);
                    // The windows take the tower's own position and size so that they fit its
                    // faces.
                    Glow(side, ModelKind::nightWindows, at, size);
                    // u also sets the height, so only towers above about 17 units carry a sign.
                    if (u > 0.45f)
                        Glow(side, ModelKind::neonSign, {sx * (10.4f + 2 * v), 6 + 3 * v, z}, {5, 4, 1});
                    // The night's crossings have two-colour lights: red and green only.
                    if (i % 4 == 2 && (sx > 0) == (v > 0.5f))
                        TrafficLight(side, {sx * 9.6f, 0, z + 3}, sx, false);
                } else if (s_.look == "snow") {
                    // Firs and snow banks, with a shed or a stack of cars further out.
                    const float h = 5 + 5 * u;
                    Prop(side, ModelKind::firTree, {sx * (11 + 2 * v), h / 2, z - 2}, {3.5f, h, 3.5f},
                         Color::White());
                    // At 1.6 high and centred at 0.4, the bank is half a unit's worth of snow
                    // deep: it reaches from -0.4 to 1.2.
                    Prop(side, ModelKind::rock, {sx * 10.5f, 0.4f, z + 3}, {4, 1.6f, 5}, Color::White());
                    // The taller fir is 1.2 h high, hence its centre at 0.6 h.
                    if (v > 0.4f)
                        Prop(side, ModelKind::shed, {sx * (17 + 2 * u), 2.5f, z}, {8, 5, 8}, tint);
                    else
                        Prop(side, ModelKind::firTree, {sx * (16 + 2 * u), h * 0.6f, z + 1},
                             {4.5f, h * 1.2f, 4.5f}, Color::White());
                } else {
                    // Every other look gets clouds, centred 3 to 7 units below the track's level.
                    Prop(side, ModelKind::cloud, {sx * (12 + 6 * u), -3 - 4 * v, z}, {8, 3, 8},
                         palette_.dressingA);
                }
            }
        }
        return side;
    }

    // A traffic light on the roadside at `at`, its arm reaching over towards the track; its lamp
    // changes colour on its own.
    void TrafficLight(GameObject* parent, Vec3 at, float sx, bool yellow) {
        GameObject* pole = Child(parent, "TrafficLight", at);
        // Mirroring on the right side makes one mesh serve both. The lamp, 2.6 along the arm, ends
        // up at 9.6 - 2.6 = 7 on the right and at -7 on the left.
        pole->transform().SetLocalScale({-sx, 1, 1});
        auto* body = pole->AddComponent<render::MeshRenderer>();
        body->mesh = SegmentModels::TrafficLight();
        body->material = material_;
        GameObject* lamp = Child(pole, "Lamp", {2.6f, 7.6f, -0.32f});
        auto* lens = lamp->AddComponent<render::MeshRenderer>();
        lens->mesh = SegmentModels::TrafficLamp();
        // The lens starts out red; ChangeLightFence holds the same renderer in myMesh along with
        // the materials for each colour.
        lens->material = SegmentModels::LampMaterial('r');
        auto* light = pole->AddComponent<ChangeLightFence>();
        light->lightRed = SegmentModels::LampMaterial('r');
        light->lightGreen = SegmentModels::LampMaterial('g');
        // Left unset, the yellow material marks a light with two colours.
        if (yellow) light->lightYellow = SegmentModels::LampMaterial('y');
        light->myMesh = lens;
    }
    // A wind pump whose vanes spin facing the track.
    void WindPump(GameObject* parent, Vec3 at) {
        GameObject* tower = Child(parent, "WindPump", at);
        auto* body = tower->AddComponent<render::MeshRenderer>();
        body->mesh = SegmentModels::WindTower();
        body->material = material_;
        GameObject* rotor = Child(tower, "Vanes", {0, 7, -0.5f});
        auto* vanes = rotor->AddComponent<render::MeshRenderer>();
        vanes->mesh = SegmentModels::WindRotor();
        vanes->material = material_;
        // Only the rotor gets the spinning behaviour, so the tower stands still.
        rotor->AddComponent<RotateQuads>();
    }

    void Prop(GameObject* parent, ModelKind kind, Vec3 at, Vec3 scale, Color tint) {
        GameObject* p = Child(parent, "Prop", at);
        p->transform().SetLocalScale(scale);
        Show(p, kind, tint);
    }
    void Glow(GameObject* parent, ModelKind kind, Vec3 at, Vec3 scale) {
        GameObject* p = Child(parent, "Glow", at);
        p->transform().SetLocalScale(scale);
        Show(p, kind, Color::White(), true);
    }

    // ---- the cells of one lane ----

    void Lane(int lane) {
        const int rows = int(s_.rows.size());
        auto at = [&](int row) -> const Cell& { return s_.rows[std::size_t(row)][std::size_t(lane)]; };
        for (int row = 0; row < rows;) {
            const Cell& cell = at(row);
            int end = row + 1;
            // Neighbouring rows with exactly the same text form one train: rows 3 to 5 give row 3
            // and end 6. A different text, even with the same symbol, begins a new train. Other
            // symbols take one row each.
            if (cell.symbol == 'T' || cell.symbol == 'M')
                while (end < rows && at(end).text == cell.text)
                    ++end;
            if (KindOfSymbol(cell.symbol) == SymbolKind::barrier)
                CellBarrier(lane, row, end, cell);
            else if (KindOfSymbol(cell.symbol) == SymbolKind::pickup && cell.symbol != 'c')
                CellPickup(lane, row, cell);
            row = end;
        }
        // Coins, alone or along barriers, in one group per run of the same style.
        auto hasCoins = [&](int row) { return at(row).symbol == 'c' || at(row).coinsWithBarrier; };
        for (int row = 0; row < rows;) {
            if (!hasCoins(row)) {
                ++row;
                continue;
            }
            int end = row + 1;
            // Only arc and floating have to match. The chance may vary within a run, since CoinRun
            // reads it from each coin's own cell.
            while (end < rows && hasCoins(end) && at(end).arc == at(row).arc &&
                   at(end).floating == at(row).floating)
                ++end;
            CoinRun(lane, row, end);
            row = end;
        }
    }

    void CellBarrier(int lane, int row, int end, const Cell& cell) {
        // The middle between the first and last row: a train over rows 3 to 5 is centred on row 4.
        // Its alternative is put at the same spot.
        const float z = 0.5f * (RowZ(s_, row) + RowZ(s_, end - 1));
        GameObject* barrier = MakeBarrier(displays_, cell.symbol, end - row, {LaneX(lane), 0, z}, cell);
        auto* bc = barrier->GetComponent<BarrierController>();
        bc->percentShow = cell.percentShow;
        if (!cell.alternative.empty()) bc->objectOther = Alternative(cell.alternative, {LaneX(lane), 0, z});
    }

    void CellPickup(int lane, int row, const Cell& cell) {
        const Vec3 at{LaneX(lane), cell.floating ? kFlightHeight : 0.0f, RowZ(s_, row)};
        GameObject* item = MakePickup(displays_, cell.symbol, at);
        auto* ii = item->GetComponent<ItemInformation>();
        ii->percentShow = cell.percentShow;
        ii->heightItem = cell.floating;
        // This replaces the position MakePickup gave, so kArcHeight counts from `at` and is not
        // added to kPickupHeight.
        if (cell.arc) item->transform().SetLocalPosition(at + Vec3{0, kArcHeight, 0});
        // The alternative goes on the ground even when the pickup itself floats.
        if (!cell.alternative.empty()) ii->objectOther = Alternative(cell.alternative, {at.x, 0, at.z});
    }

    // Two coins a row, in one group per run; an arc rises and falls over the run.
    void CoinRun(int lane, int row, int end) {
        GameObject* group = Child(coinDisplays_, "Coins");
        const Cell& first = s_.rows[std::size_t(row)][std::size_t(lane)];
        const int count = 2 * (end - row);
        // Coins are half a row apart, starting a quarter row beyond the first row's centre, so
        // each row holds two placed evenly about its centre.
        const float farZ = RowZ(s_, row) + 0.25f * kRowLength;
        for (int k = 0; k < count; ++k) {
            // Integer division maps coins 0 and 1 to the first row, 2 and 3 to the next.
            const Cell& cell = s_.rows[std::size_t(row + k / 2)][std::size_t(lane)];
            float y = first.floating ? kFlightHeight : 0.0f;
            // Half steps keep the arc symmetrical. Two rows give four coins at about 0.38, 0.92,
            // 0.92 and 0.38 of kArcHeight.
            if (first.arc)
                y += kArcHeight * std::sin(std::numbers::pi_v<float> * (float(k) + 0.5f) / float(count));
            GameObject* coin = MakePickup(group, 'c', {LaneX(lane), y, farZ - float(k) * 0.5f * kRowLength});
            auto* ii = coin->GetComponent<ItemInformation>();
            // A barrier's chance is its own; the coins along it are always laid.
            ii->percentShow = cell.symbol == 'c' ? cell.percentShow : 100;
            ii->heightItem = first.floating;
        }
    }

    // The object shown when a cell's own is not: hidden with the insteads at every reset.
    // Authored hidden: it only appears when its display gives way to it.
    GameObject* Alternative(const std::string& symbols, Vec3 at) {
        GameObject* alt = MakeAlternative(symbols, at);
        alt->SetActive(false);
        return alt;
    }

    // Builds a single barrier, a single pickup or a group, depending on the symbols. The text must
    // not be empty, because the spacing divides by its length; both cell methods check this before
    // they ask for an alternative.
    GameObject* MakeAlternative(const std::string& symbols, Vec3 at) {
        if (symbols.size() == 1 && KindOfSymbol(symbols[0]) == SymbolKind::barrier) {
            // A blank cell is passed so that the display's own falling and ski settings do not
            // carry over to its alternative. Here even a train is one row long.
            Cell plain;
            plain.symbol = symbols[0];
            return MakeBarrier(insteads_, symbols[0], 1, at, plain);
        }
        bool coins = symbols.find_first_not_of('c') == std::string::npos;
        // A lone coin does not return here but goes on to become a group of one.
        if (symbols.size() == 1 && !coins) return MakePickup(insteads_, symbols[0], at);
        // A group: coins only go in a coin group, so each coin is an instead of its own.
        GameObject* group = Child(coins ? coinInsteads_ : insteads_, coins ? "AltCoins" : "AltGroup", at);
        // The symbols share one row length evenly: three of them lie a third of a row beyond the
        // centre, on it, and a third before it. Each must be a pickup, since PickupKindOf throws
        // on anything else.
        const float step = kRowLength / float(symbols.size());
        for (std::size_t i = 0; i < symbols.size(); ++i)
            MakePickup(group, symbols[i], {0, 0, 0.5f * kRowLength - (float(i) + 0.5f) * step});
        return group;
    }

    // A ramp is climbed, not hit: its slope is a stair of thin boxes rising away from the hero,
    // each low enough that the hero is lifted onto it rather than pushed back, and its top step
    // level with a train's roof so the hero runs on.
    void RampSteps(GameObject* part, Vec3 size) {
        constexpr int kSteps = 28;
        // The train's roof is at 2.25 + 2.15 = 4.4, so with the margin the rise is 4.42 and each
        // of the 28 steps is about 0.16 high. Changing the train's measures moves the ramp's top
        // with them.
        const float rise = BarrierKindOf('T').partY + 0.5f * BarrierKindOf('T').colliderSize.y + 0.02f;
        for (int k = 0; k < kSteps; ++k) {
            const float top = rise * float(k + 1) / float(kSteps);
            const float nearZ = -0.5f * size.z + size.z * float(k) / float(kSteps);
            // Every box runs from its own near edge to the ramp's far end, so the boxes get taller
            // and shorter in depth: the first is 4.8 deep, the last about 0.17.
            const float depth = 0.5f * size.z - nearZ;
            // Subtracting half the part's height turns heights above ground into the part's own
            // space, as a ramp part is centred at half its height.
            Box(part, {size.x, top, depth}, {0, top * 0.5f - 0.5f * size.y, nearZ + 0.5f * depth});
        }
    }

    // Builds the barrier object with its controller and hangs the visible parts below it. Displays
    // and alternatives both come through here. Only a train makes use of `rows`; any other barrier
    // is one part.
    GameObject* MakeBarrier(GameObject* parent, char symbol, int rows, Vec3 at, const Cell& cell) {
        const BarrierKind& kind = BarrierKindOf(symbol);
        const bool train = symbol == 'T' || symbol == 'M';
        const int parts = train ? rows : 1;
        GameObject* barrier =
            Child(parent, train ? (symbol == 'M' ? "MovingTrain" : "Train") : BarrierName(symbol), at);
        auto* bc = barrier->AddComponent<BarrierController>();
        bc->lengthBarrier = train ? float(rows) * kRowLength : kind.length;
        const int layer = SegmentBuilder::BarrierLayer();
        const Color tint = symbol == 'M' ? palette_.trainAlt : train ? palette_.train : palette_.barrier;
        // Makes one object count as part of this barrier when touched. parentBarrier leads from
        // the touched part back to the object that carries the controller.
        auto touchable = [&](GameObject* part) {
            part->layer = layer;
            auto* bi = part->AddComponent<BarrierInformation>();
            bi->typeBarrier = kind.typeBarrier;
            bi->typeFalling = cell.typeFalling.value_or(kind.typeFalling);
            bi->supportSkis = kind.supportSkis || cell.supportSkis;
            bi->parentBarrier = barrier;
        };
        for (int p = 0; p < parts; ++p) {
            // Cars are laid from the far end to the near one: three cars stand at plus one row
            // length, 0 and minus one.
            const float dz = 0.5f * float(parts - 1) * kRowLength - float(p) * kRowLength;
            GameObject* part = Child(barrier, train ? "Car" : "Part", {0, kind.partY, dz});
            Show(part, kind.model, tint);
            // Cars are only drawn; the collider and the barrier data go on the single body below.
            if (train) continue;
            touchable(part);
            if (symbol == 'R')
                RampSteps(part, kind.colliderSize);
            else
                Box(part, kind.colliderSize);
        }
        if (train) {
            // A train is touched as one body: running along its side is one contact, not one
            // per car.
            GameObject* body = Child(barrier, "TrainBody", {0, kind.partY, 0});
            touchable(body);
            // The body is 0.2 shorter than the cars' rows, 0.1 at each end, so trains laid end to
            // end do not touch.
            Box(body, {kind.colliderSize.x, kind.colliderSize.y, float(parts) * kRowLength - 0.2f});
        }
        if (symbol == 'M') {
            // The speed belongs to the whole segment, so all its moving trains share it. Barriers
            // of other kinds keep the controller's own value.
            bc->speedMove = s_.speedMove;
            bc->audioHorn = horn_;
            // Head lamps on the near face of the leading car, off until the train comes close.
            const float nearFace = -0.5f * float(parts) * kRowLength + 0.2f;
            GameObject* lights = Child(barrier, "Lights", {0, 1.6f, nearFace});
            for (float x : {-1.2f, 1.2f})
                Show(Child(lights, "Lamp", {x, 0, 0}), ModelKind::light, Color::White(), true);
            lights->SetActive(false);
            bc->listLights = lights;
        }
        return barrier;
    }

    // Trains are named by MakeBarrier and do not reach this switch; any symbol not listed is
    // called a ramp.
    static const char* BarrierName(char symbol) {
        switch (symbol) {
            case 'L':
                return "LowBarrier";
            case 'H':
                return "HighBarrier";
            case 'S':
                return "SlowBarrier";
            case 'A':
                return "Barricade";
            default:
                return "Ramp";
        }
    }

    // Builds a pickup with its trigger box and, where the kind has one, its model. Chance, flight
    // height and alternative are left to the caller, so pickups made as alternatives keep the
    // defaults of ItemInformation.
    GameObject* MakePickup(GameObject* parent, char symbol, Vec3 at) {
        const PickupKind& kind = PickupKindOf(symbol);
        const bool gate = kind.type == TypeItems::nextGate;
        // A gate stands on the ground; everything else is raised by kPickupHeight above the given
        // point.
        GameObject* item = Child(parent, kind.name, at + Vec3{0, gate ? 0.0f : kPickupHeight, 0});
        auto* ii = item->AddComponent<ItemInformation>();
        ii->typeItem = kind.type;
        if (kind.type == TypeItems::coin) ii->speedRotate = 180.0f;
        // All pickup boxes are triggers. The gate's is 6 high and centred at 3, so it starts at
        // ground level.
        if (gate)
            Box(item, {4.5f, 6.0f, 1.0f}, {0, 3.0f, 0}, true);
        else
            Box(item, kind.type == TypeItems::roadBonus ? Vec3{3, 2, 3} : Vec3{1.5f, 1.5f, 1.5f}, {}, true);
        // Mission items and challenge letters get their model at reset.
        if (kind.model != ModelKind::count) {
            // The model is a child of its own, so turning it leaves the trigger box on the item
            // unturned.
            GameObject* model = Child(item, "Model", {0, gate ? 3.0f : 0.0f, 0});
            // Pickups glow: what is collected stands out, by lightness, from what is avoided.
            Show(model, kind.model, Color::White(), true);
            // A gate stands still; everything else spins.
            if (!gate) ii->meshShow = model;
        }
        // Ten units beyond the gate, as larger z is further along the track.
        if (gate) ii->pointFllow = Child(item, "PointFllow", {0, 5.0f, 10.0f});
        return item;
    }

    // Two triggers without a model that mark the ends of a tunnel. They reach from wall to wall
    // and 8 units up, so the hero cannot run round them.
    GameObject* Markers() {
        GameObject* markers = Child(root_, "Markers");
        auto marker = [&](const char* name, TypeItems type, float z) {
            GameObject* m = Child(markers, name, {0, 0, z});
            m->AddComponent<ItemInformation>()->typeItem = type;
            Box(m, {2 * kWallX, 8.0f, 1.0f}, {0, 4.0f, 0}, true);
        };
        // The start is at the near end, which has the lower z. Half a unit inwards keeps the box,
        // 1 deep, within the segment.
        marker("StartTunner", TypeItems::startTunner, -0.5f * s_.length + 0.5f);
        marker("EndTunner", TypeItems::endTunner, 0.5f * s_.length - 0.5f);
        return markers;
    }

    engine::World& world_;
    const SegmentDef& s_;
    const std::shared_ptr<const audio::Clip>& horn_;
    const LookPalette& palette_;
    render::MaterialPtr material_;
    // The root and the containers are null until Run creates them, and the world's tree holds the
    // objects; these are plain pointers for finding them again.
    GameObject* root_ = nullptr;
    GameObject* displays_ = nullptr;
    GameObject* insteads_ = nullptr;
    GameObject* coinDisplays_ = nullptr;
    GameObject* coinInsteads_ = nullptr;
    std::vector<std::pair<Vec3, Vec3>> kerbs_;  // where and how large
};

}  // namespace

SegmentBuilder::SegmentBuilder(engine::World& world) : world_(world) {}

// The numbers the game scene gives these layers.
int SegmentBuilder::TerrainLayer() {
    return NamedLayer("Trel-Terrain", 9);
}
int SegmentBuilder::BarrierLayer() {
    return NamedLayer("Trel-Barrier", 10);
}

engine::GameObject* SegmentBuilder::Build(const SegmentDef& segment) {
    // The assembly is a temporary that ends with this statement, so its references to the segment
    // and the horn are not held any longer than the build.
    return SegmentAssembly(world_, segment, hornClip).Run();
}

// Sorts the scenes into the lists the game uses and collects messages about those that do not fit
// the templates. A scene with an error is left out, while a warning leaves it in.
SceneCheck SegmentBuilder::CheckScenes(const std::vector<SceneDef>& scenes,
                                       const std::vector<engine::Ref<engine::GameObject>>& templates) {
    SceneCheck check;
    std::map<std::string, const TerrainInformation*> byCode;
    // Empty references and objects without TerrainInformation are passed over. If two templates
    // carry one code, emplace keeps the first.
    for (const auto& t : templates)
        if (t)
            if (auto* info = t->GetComponent<TerrainInformation>()) byCode.emplace(info->codeTerrain, info);
    std::map<int, const SceneDef*> byIndex;
    for (const SceneDef& scene : scenes) {
        // On a repeated index emplace changes nothing and returns the entry already there, which
        // is how the message can name the first definition.
        auto [it, fresh] = byIndex.emplace(scene.index, &scene);
        if (!fresh)
            check.errors.push_back(scene.file + ":" + std::to_string(scene.line) + ": scene " +
                                   std::to_string(scene.index) + " is defined twice (first at " +
                                   it->second->file + ":" + std::to_string(it->second->line) +
                                   "); the second is left out");
    }
    // The lists are indexed by scene number, so they reach to the highest one. Scenes 0, 1 and 4
    // give five entries, of which 2 and 3 stay blank.
    const int count = byIndex.empty() ? 0 : byIndex.rbegin()->first + 1;
    check.listSceneTerrain.resize(std::size_t(count));
    check.sceneLooks.resize(std::size_t(count));
    for (const auto& [index, scene] : byIndex) {
        const std::string where =
            scene->file + ":" + std::to_string(scene->line) + ": scene " + std::to_string(index);
        // The set reports a code once even if the scene lists it several times, and all missing
        // codes are gathered before the scene is dropped.
        std::set<std::string> missing;
        for (const std::string& code : scene->codes)
            if (!byCode.count(code) && missing.insert(code).second)
                check.errors.push_back(where + " names the code '" + code +
                                       "', which no segment template carries; the scene is left out");
        // The scene's entry stays blank and its number goes into neither the bonus nor the normal
        // list.
        if (!missing.empty()) continue;
        check.listSceneTerrain[std::size_t(index)].listTerrain = scene->codes;
        check.sceneLooks[std::size_t(index)] = scene->look;
        (scene->bonus ? check.bonusScenes : check.normalScenes).push_back(index);
        // The streaming only takes an alternative from the scene's own instances.
        const std::set<std::string> inScene(scene->codes.begin(), scene->codes.end());
        // Keyed by the pair of codes, so a segment that a scene lists twice does not repeat its
        // warning. Looking up byCode with square brackets would add a null entry for an unknown
        // code; the check for missing codes above has already ruled that out.
        std::set<std::string> reported;
        for (const std::string& code : scene->codes)
            for (const std::string& alt : byCode[code]->listTerrainRan)
                if (!inScene.count(alt) && reported.insert(code + ">" + alt).second)
                    check.warnings.push_back(where + ": segment " + code + " has the alternative '" + alt +
                                             "', which the scene does not hold, so it is never used");
    }
    return check;
}

}  // namespace segments
