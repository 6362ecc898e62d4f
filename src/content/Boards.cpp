// The nine hoverboards of the catalogue. Each is a deck merged from a few shapes with its
// colours in the vertices, glowing lift pads under it and the two spark points at its tail.
#include <algorithm>
#include <cstdio>

#include "content/CastParts.h"
#include "content/RunEffects.h"
#include "content/ShopPages.h"
#include "core/ItemAddHero.h"
#include "core/Modules.h"
#include "hero/MagnetController.h"
#include "hero/PlaySparksSkis.h"
#include "hero/SkisController.h"
#include "platform/engine/World.h"
#include "shop/Catalogue.h"
#include "world/PlayParticle.h"

namespace content::cast {

namespace {

constexpr Color kWhite = Color(0.96f, 0.96f, 0.95f);
constexpr Color kInk = Color(0.12f, 0.12f, 0.14f);
constexpr Color kGold = Color(1.0f, 0.8f, 0.22f);

// The colour goes into the vertices, so boxes of different colours can share one mesh and be drawn
// as one part.
void Add(MeshData& m, Vec3 size, Color color, Vec3 at, Vec3 degrees = {}) {
    m.Append(MeshData::Box(size, color), AtTurned(at, degrees));
}
// A deck plank with a tapered nose and tail, centred on the origin, top at y = +thickness / 2.
void Plank(MeshData& m, float width, float length, Color color, float x = 0, float thickness = 0.08f) {
    // Body and two tips share out the length as 70, 15 and 15 per cent, so the plank ends exactly
    // at plus and minus half of it. For 1.7: body 1.19, each tip 0.255.
    const float body = length * 0.7f, tip = length * 0.15f;
    Add(m, {width, thickness, body}, color, {x, 0, 0});
    // The tapered box narrows along its own y, so a quarter turn about x lays it along the board;
    // the tail turns the other way. For length 1.7 its middle is at 0.595 + 0.1275 = 0.7225, and
    // it reaches 0.85.
    m.Append(MeshData::TaperedBox({width, thickness}, {width * 0.55f, thickness}, tip, color),
             AtTurned({x, 0, body * 0.5f + tip * 0.5f}, {90, 0, 0}));
    m.Append(MeshData::TaperedBox({width, thickness}, {width * 0.55f, thickness}, tip, color),
             AtTurned({x, 0, -body * 0.5f - tip * 0.5f}, {-90, 0, 0}));
}
void Pads(MeshData& glow, Color color, float spread = 0.45f) {
    // A default plank's underside is at -0.04, so discs placed at -0.05 show below it. They lie on
    // the centre line, which suits only decks that have something at x = 0.
    for (float z : {-spread, spread})
        glow.Append(MeshData::Cylinder(0.16f, 0.02f, 12, color), At({0, -0.05f, z}));
}

// The two meshes stay apart because they are drawn with different materials: the glow takes
// GlowMaterial, the deck the default of Part.
struct BoardMeshes {
    MeshData deck, glow;
};

BoardMeshes Tourister() {  // the first board: orange with a white stripe
    BoardMeshes b;
    Plank(b.deck, 0.62f, 1.7f, Color(1.0f, 0.55f, 0.12f));
    // The stripe is 0.085 thick on a 0.08 deck and raised by 0.001, so it stands out on both faces
    // (0.0435 against 0.04 on top). Equal heights would put two surfaces in one plane and make
    // them flicker.
    Add(b.deck, {0.14f, 0.085f, 1.3f}, kWhite, {0, 0.001f, 0});
    Pads(b.glow, Color(0.3f, 0.8f, 1.0f));
    return b;
}
BoardMeshes Outspace() {  // long and sleek: a pointed nose and two tail fins
    BoardMeshes b;
    Plank(b.deck, 0.56f, 1.9f, Color(0.7f, 0.78f, 0.9f));
    // The nose spans z 0.65 to 1.15, so it covers the plank's own tip, which ends at 0.95, and
    // makes the board longer than the 1.9 given to Plank.
    b.deck.Append(MeshData::TaperedBox({0.56f, 0.085f}, {0.04f, 0.03f}, 0.5f, Color(0.2f, 0.3f, 0.7f)),
                  AtTurned({0, 0.001f, 0.9f}, {90, 0, 0}));
    for (float side : {-1.0f, 1.0f})
        Add(b.deck, {0.04f, 0.22f, 0.3f}, Color(0.2f, 0.3f, 0.7f), {side * 0.25f, 0.1f, -0.75f},
            {0, 0, side * -15});
    Pads(b.glow, Color(0.3f, 1.0f, 0.95f), 0.55f);
    return b;
}
BoardMeshes Splitex() {  // twin split planks joined by a cross bar
    BoardMeshes b;
    // Each plank is 0.26 wide around x = 0.19, from 0.06 to 0.32, which leaves a gap of 0.12 in
    // the middle. The 0.66 bar reaches 0.33 on each side and so ties both together.
    for (float side : {-1.0f, 1.0f})
        Plank(b.deck, 0.26f, 1.7f, Color(0.9f, 0.15f, 0.15f), side * 0.19f);
    Add(b.deck, {0.66f, 0.09f, 0.3f}, kInk, {0, 0.005f, 0});
    Add(b.deck, {0.12f, 0.1f, 0.12f}, Color(1.0f, 0.9f, 0.2f), {0, 0.01f, 0});
    // One disc under each plank instead of Pads, whose discs would sit under the gap.
    for (float side : {-1.0f, 1.0f})
        b.glow.Append(MeshData::Cylinder(0.11f, 0.02f, 10, Color(1.0f, 0.4f, 0.2f)),
                      At({side * 0.19f, -0.05f, 0}));
    return b;
}
BoardMeshes Impedus() {  // wide and chunky with four round thrusters
    BoardMeshes b;
    Plank(b.deck, 0.8f, 1.6f, Color(0.25f, 0.7f, 0.3f), 0, 0.12f);
    // With a deck 0.12 thick the top is at 0.06; the plate is centred there, so half of its 0.04
    // is sunk and half shows.
    Add(b.deck, {0.82f, 0.04f, 0.9f}, Color(0.15f, 0.4f, 0.18f), {0, 0.06f, 0});
    for (float x : {-0.3f, 0.3f})
        for (float z : {-0.5f, 0.5f}) {
            b.deck.Append(MeshData::Cylinder(0.14f, 0.1f, 12, Color(0.3f, 0.3f, 0.32f)), At({x, -0.08f, z}));
            // Each glow disc sits 0.06 lower than its thruster and is narrower, 0.1 against 0.14,
            // so the thruster frames it.
            b.glow.Append(MeshData::Cylinder(0.1f, 0.02f, 12, Color(0.7f, 1.0f, 0.3f)), At({x, -0.14f, z}));
        }
    return b;
}
BoardMeshes HunnyBunny() {  // pink, with bunny ears at the nose and a puff of a tail
    BoardMeshes b;
    const Color pink(1.0f, 0.6f, 0.78f);
    Plank(b.deck, 0.64f, 1.6f, pink);
    for (float side : {-1.0f, 1.0f}) {
        Add(b.deck, {0.1f, 0.4f, 0.05f}, pink, {side * 0.12f, 0.22f, 0.75f}, {0, 0, side * -12});
        // The white inner ear shares the pink one's place and turn but is 0.055 deep against 0.05,
        // so it shows on the front and the back. Move both together.
        Add(b.deck, {0.05f, 0.3f, 0.055f}, kWhite, {side * 0.12f, 0.22f, 0.75f}, {0, 0, side * -12});
    }
    b.deck.Append(MeshData::Cylinder(0.12f, 0.16f, 10, kWhite), AtTurned({0, 0.05f, -0.85f}, {90, 0, 0}));
    Pads(b.glow, Color(1.0f, 0.85f, 0.95f));
    return b;
}
BoardMeshes RockGuitar() {  // a guitar: the body at the tail, the neck forward, the head at the nose
    BoardMeshes b;
    const Color red(0.8f, 0.1f, 0.15f);
    // No Plank here: the pieces overlap along z to read as one deck. The discs cover -0.81 to
    // 0.23, the neck 0.1 to 0.9 and the head 0.85 to 1.05.
    b.deck.Append(MeshData::Cylinder(0.36f, 0.08f, 16, red), At({0, 0, -0.45f}));
    b.deck.Append(MeshData::Cylinder(0.28f, 0.08f, 16, red), At({0, 0, -0.05f}));
    Add(b.deck, {0.16f, 0.07f, 0.8f}, Color(0.45f, 0.28f, 0.14f), {0, 0.005f, 0.5f});
    Add(b.deck, {0.24f, 0.07f, 0.2f}, kInk, {0, 0.005f, 0.95f});
    b.deck.Append(MeshData::Cylinder(0.1f, 0.085f, 12, kInk), At({0, 0.003f, -0.2f}));
    // The strings' top is at 0.05, above the neck's 0.04, so they stay visible along their whole
    // length.
    for (float x : {-0.03f, 0.03f})
        Add(b.deck, {0.01f, 0.08f, 1.2f}, Color(0.85f, 0.85f, 0.88f), {x, 0.01f, 0.2f});
    Pads(b.glow, Color(1.0f, 0.3f, 0.3f), 0.4f);
    return b;
}
BoardMeshes WingsOfHorus() {  // gold with wings spread at both sides
    BoardMeshes b;
    Plank(b.deck, 0.6f, 1.7f, kGold);
    Add(b.deck, {0.2f, 0.085f, 0.2f}, Color(0.15f, 0.3f, 0.8f), {0, 0.001f, 0.3f}, {0, 45, 0});
    // Multiplying the x place and the y and z turns by `side` makes one wing the mirror image of
    // the other.
    for (float side : {-1.0f, 1.0f}) {
        b.deck.Append(
            MeshData::TaperedBox({0.8f, 0.05f}, {0.3f, 0.03f}, 0.55f, Color(1.0f, 0.88f, 0.4f), {0, 0}),
            AtTurned({side * 0.55f, 0.02f, -0.1f}, {0, 0, side * -80}));
        Add(b.deck, {0.5f, 0.04f, 0.12f}, Color(0.15f, 0.3f, 0.8f), {side * 0.55f, 0.05f, -0.35f},
            {0, side * 20, side * -8});
    }
    Pads(b.glow, Color(1.0f, 0.95f, 0.5f));
    return b;
}
BoardMeshes Kareta() {  // a little wooden cart deck on brass-rimmed wheels
    BoardMeshes b;
    const Color wood(0.6f, 0.38f, 0.2f);
    Plank(b.deck, 0.66f, 1.6f, wood, 0, 0.1f);
    for (float z : {-0.4f, 0.0f, 0.4f})
        Add(b.deck, {0.68f, 0.105f, 0.04f}, Color(0.42f, 0.25f, 0.12f), {0, 0, z});
    for (float side : {-1.0f, 1.0f})
        for (float z : {-0.55f, 0.55f}) {
            // The quarter turn about z lays the cylinder's axis across the board, as an axle. The
            // smaller gold hub is slightly wider and set 0.01 farther out, so it shows on the
            // wheel's outer face.
            b.deck.Append(MeshData::Cylinder(0.13f, 0.08f, 12, Color(0.3f, 0.2f, 0.12f)),
                          AtTurned({side * 0.36f, -0.03f, z}, {0, 0, 90}));
            b.deck.Append(MeshData::Cylinder(0.06f, 0.09f, 8, kGold),
                          AtTurned({side * 0.37f, -0.03f, z}, {0, 0, 90}));
        }
    Pads(b.glow, Color(1.0f, 0.7f, 0.3f));
    return b;
}
BoardMeshes TurboGX() {  // racing black and yellow, a spoiler and two glowing exhausts
    BoardMeshes b;
    Plank(b.deck, 0.62f, 1.8f, kInk);
    for (float x : {-0.14f, 0.14f})
        Add(b.deck, {0.08f, 0.085f, 1.5f}, Color(1.0f, 0.85f, 0.1f), {x, 0.001f, 0});
    Add(b.deck, {0.6f, 0.04f, 0.16f}, Color(1.0f, 0.85f, 0.1f), {0, 0.2f, -0.8f});
    for (float x : {-0.22f, 0.22f}) {
        // The posts run from 0.03 to 0.19, sinking 0.01 into both the deck (top 0.04) and the
        // spoiler (underside 0.18), so no gap shows.
        Add(b.deck, {0.04f, 0.16f, 0.08f}, kInk, {x, 0.11f, -0.8f});
        b.deck.Append(MeshData::Cylinder(0.07f, 0.2f, 10, Color(0.5f, 0.5f, 0.55f)),
                      AtTurned({x, 0, -0.9f}, {90, 0, 0}));
        b.glow.Append(MeshData::Cylinder(0.05f, 0.03f, 10, Color(1.0f, 0.5f, 0.1f)),
                      AtTurned({x, 0, -1.0f}, {90, 0, 0}));
    }
    Pads(b.glow, Color(1.0f, 0.6f, 0.15f), 0.5f);
    return b;
}

struct BoardAssets {
    render::MeshAssetPtr deck, glow;
};

// All nine boards are built on the first call and kept until the program ends, so shop models and
// playable boards share the same meshes.
const std::array<BoardAssets, 9>& Assets() {
    static const std::array<BoardAssets, 9> assets = [] {
        // The order must match catalogue::boards: BuildBoard uses one index for both, and a swap
        // would give a board another's code and price.
        std::array<BoardMeshes, 9> built = {Tourister(),  Outspace(),     Splitex(), Impedus(), HunnyBunny(),
                                            RockGuitar(), WingsOfHorus(), Kareta(),  TurboGX()};
        std::array<BoardAssets, 9> out;
        for (std::size_t i = 0; i < built.size(); ++i)
            out[i] = {render::MakeMeshAsset(std::move(built[i].deck)),
                      render::MakeMeshAsset(std::move(built[i].glow))};
        return out;
    }();
    return assets;
}

// Lifts deck and glow above the board's origin: a default plank's underside ends up at 0.02. Both
// builders use it, so the shop and the run show the same height.
constexpr float kDeckHeight = 0.06f;

}  // namespace

// The look alone, with none of the run's components. An index outside 0 to 8 is clamped, so it
// shows the first or last board.
GameObject* BoardModel(int index, GameObject* parent, const char* name) {
    const BoardAssets& a = Assets()[std::size_t(std::clamp(index, 0, 8))];
    GameObject* holder = engine::CreateObject(name, parent);
    Part("Deck", holder, a.deck, {0, kDeckHeight, 0});
    Part("Glow", holder, a.glow, {0, kDeckHeight, 0}, GlowMaterial());
    return holder;
}

// Builds the playable board as a template. The index is not clamped here, so the caller must keep
// it within 0 to 8.
engine::Ref<GameObject> BuildBoard(int index) {
    char id[16];
    // Ids count from one with three digits: index 0 gives "001" and the name "Skis001".
    std::snprintf(id, sizeof id, "%03d", index + 1);
    GameObject* root = engine::World::Current().CreateTemplate(std::string("Skis") + id);
    const BoardAssets& a = Assets()[std::size_t(index)];
    Part("Deck", root, a.deck, {0, kDeckHeight, 0});
    Part("Glow", root, a.glow, {0, kDeckHeight, 0}, GlowMaterial());
    auto* card = root->AddComponent<SkisController>();
    const catalogue::CastItem& item = catalogue::boards[std::size_t(index)];
    card->idSkis = std::string(item.code);
    card->costSkis = float(item.price);
    card->noteSkis = item.card;
    card->iconSale = BadgePicture(item.badge);
    auto* sparks = root->AddComponent<PlaySparksSkis>();
    GameObject* left = Bone("parLeft", root, {-0.3f, 0.02f, -0.7f});
    GameObject* right = Bone("parRight", root, {0.3f, 0.02f, -0.7f});
    left->AddComponent<PlayParticle>()->duration = 0.4f;
    right->AddComponent<PlayParticle>()->duration = 0.4f;
    // The spark points are mirrored at x = -0.3 and 0.3 near the tail; the flag is what differs
    // between the two calls.
    AddBoardSparks(left, true);
    AddBoardSparks(right, false);
    sparks->parLeft = left;
    sparks->parRight = right;
    auto* magnet = root->AddComponent<MagnetController>();
    magnet->typeMagnet = TypeMagnet::hoverboard;
    magnet->radiusMagnet = 10;
    // BoardBone is the bone the riding clips move, for instance when banking or spinning.
    root->AddComponent<ItemAddHero>()->setupItem = OnEveryBody("BoardBone", {});
    // Done last, when the deck, glow and spark points already hang under the root.
    Modules::SetLayer(root, "Trel-Hero", true);
    return root;
}

}  // namespace content::cast
