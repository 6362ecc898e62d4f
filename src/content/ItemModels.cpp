// The power-up models the hero wears: the springy sneakers, the magnet in a hand, the jetpack on
// the back, the hoverbike under the feet and the parasol. Each template carries its placement
// on every character (ItemAddHero); the sneakers and the magnet pull coins (MagnetController).
#include "content/CastParts.h"
#include "core/ItemAddHero.h"
#include "core/Modules.h"
#include "hero/MagnetController.h"
#include "platform/engine/World.h"

namespace content::cast {

namespace {

constexpr Color kWhite = Color(0.96f, 0.96f, 0.95f);
constexpr Color kInk = Color(0.12f, 0.12f, 0.14f);
constexpr Color kSteel = Color(0.72f, 0.74f, 0.78f);

void Add(MeshData& m, Vec3 size, Color color, Vec3 at, Vec3 degrees = {}) {
    m.Append(MeshData::Box(size, color), AtTurned(at, degrees));
}

// A sneaker worn over the character's own shoe: chunky, green, a lightning flash, a spring heel.
MeshData Sneaker(float side) {
    const Color green(0.3f, 0.9f, 0.35f);
    MeshData m;
    Add(m, {0.24f, 0.17f, 0.4f}, green, {0, 0.01f, 0.05f});
    Add(m, {0.26f, 0.06f, 0.43f}, kWhite, {0, -0.08f, 0.06f});
    Add(m, {0.25f, 0.05f, 0.12f}, kWhite, {0, 0.06f, 0.2f});
    Add(m, {0.02f, 0.1f, 0.05f}, Color(1.0f, 0.9f, 0.1f), {side * 0.125f, 0.02f, 0.04f}, {0, 0, 0});
    Add(m, {0.02f, 0.05f, 0.12f}, Color(1.0f, 0.9f, 0.1f), {side * 0.125f, 0.0f, 0.0f}, {30, 0, 0});
    m.Append(MeshData::Cylinder(0.07f, 0.05f, 10, kSteel), At({0, -0.12f, -0.08f}));
    return m;
}

// A horseshoe magnet opening forward (+z), red with steel tips.
MeshData Magnet() {
    const Color red(0.92f, 0.16f, 0.14f);
    MeshData m;
    Add(m, {0.36f, 0.12f, 0.12f}, red, {0, 0, -0.1f});
    for (float side : {-1.0f, 1.0f}) {
        Add(m, {0.11f, 0.12f, 0.24f}, red, {side * 0.125f, 0, 0.06f});
        Add(m, {0.11f, 0.125f, 0.08f}, kSteel, {side * 0.125f, 0, 0.22f});
    }
    return m;
}

// Twin tanks on a harness, nozzles pointing down.
MeshData Jetpack() {
    const Color tank(0.95f, 0.45f, 0.12f);
    MeshData m;
    Add(m, {0.2f, 0.44f, 0.08f}, kInk, {0, 0, 0.02f});
    for (float side : {-1.0f, 1.0f}) {
        m.Append(MeshData::Cylinder(0.12f, 0.56f, 12, tank), At({side * 0.14f, 0, -0.06f}));
        m.Append(MeshData::TaperedBox({0.16f, 0.16f}, {0.22f, 0.22f}, 0.08f, kSteel),
                 At({side * 0.14f, 0.32f, -0.06f}));
        m.Append(MeshData::TaperedBox({0.16f, 0.16f}, {0.12f, 0.12f}, 0.12f, kInk),
                 At({side * 0.14f, -0.33f, -0.06f}));
        Add(m, {0.25f, 0.04f, 0.26f}, kSteel, {side * 0.14f, 0.12f, -0.06f});
    }
    return m;
}

MeshData JetFlames() {
    MeshData m;
    for (float side : {-1.0f, 1.0f}) {
        m.Append(MeshData::TaperedBox({0.03f, 0.03f}, {0.14f, 0.14f}, 0.3f, Color(1.0f, 0.55f, 0.1f)),
                 At({side * 0.14f, -0.55f, -0.06f}));
        m.Append(MeshData::TaperedBox({0.02f, 0.02f}, {0.08f, 0.08f}, 0.2f, Color(1.0f, 0.95f, 0.5f)),
                 At({side * 0.14f, -0.48f, -0.06f}));
    }
    return m;
}

// A small hoverbike: the rider sits on its seat with the feet on its running boards.
MeshData Hoverbike() {
    const Color paint(0.15f, 0.45f, 0.95f);
    MeshData m;
    m.Append(MeshData::TaperedBox({0.55f, 1.8f}, {0.45f, 1.4f}, 0.36f, paint), At({0, 0.42f, 0.05f}));
    Add(m, {0.38f, 0.1f, 0.6f}, kInk, {0, 0.64f, -0.2f});  // seat
    m.Append(MeshData::TaperedBox({0.5f, 0.4f}, {0.3f, 0.1f}, 0.4f, paint),
             AtTurned({0, 0.75f, 0.6f}, {-30, 0, 0}));                                        // fairing
    Add(m, {0.34f, 0.18f, 0.04f}, Color(0.6f, 0.85f, 1.0f), {0, 0.98f, 0.68f}, {-20, 0, 0});  // screen
    Add(m, {0.7f, 0.05f, 0.05f}, kInk, {0, 1.1f, 0.56f});                                     // bars
    Add(m, {0.05f, 0.3f, 0.05f}, kInk, {0, 0.95f, 0.58f});
    for (float side : {-1.0f, 1.0f})
        Add(m, {0.18f, 0.04f, 0.5f}, kSteel, {side * 0.32f, 0.28f, 0.05f});  // foot boards
    m.Append(MeshData::Cylinder(0.16f, 0.3f, 12, kSteel), AtTurned({0, 0.38f, -0.85f}, {90, 0, 0}));
    return m;
}

MeshData BikeGlow() {
    MeshData m;
    m.Append(MeshData::Cylinder(0.12f, 0.05f, 12, Color(0.4f, 0.9f, 1.0f)),
             AtTurned({0, 0.38f, -1.0f}, {90, 0, 0}));
    for (float z : {-0.5f, 0.5f})
        m.Append(MeshData::Cylinder(0.2f, 0.03f, 12, Color(0.4f, 0.9f, 1.0f)), At({0, 0.22f, z}));
    Add(m, {0.16f, 0.08f, 0.02f}, Color(1.0f, 1.0f, 0.8f), {0, 0.72f, 0.83f}, {-30, 0, 0});
    return m;
}

// A striped parasol, its shaft along +y.
MeshData Parasol() {
    MeshData m;
    Add(m, {0.04f, 1.0f, 0.04f}, Color(0.5f, 0.3f, 0.15f), {0, 0.45f, 0});
    m.Append(MeshData::TaperedBox({1.2f, 1.2f}, {0.06f, 0.06f}, 0.35f, Color(0.95f, 0.25f, 0.4f)),
             At({0, 1.05f, 0}));
    m.Append(MeshData::TaperedBox({1.21f, 0.4f}, {0.06f, 0.04f}, 0.351f, kWhite), At({0, 1.05f, 0}));
    m.Append(MeshData::TaperedBox({0.4f, 1.21f}, {0.04f, 0.06f}, 0.351f, kWhite), At({0, 1.05f, 0}));
    Add(m, {0.12f, 0.04f, 0.04f}, Color(0.5f, 0.3f, 0.15f), {0.05f, -0.06f, 0});
    return m;
}

struct ItemAssets {
    render::MeshAssetPtr shoeLeft, shoeRight, magnet, jetpack, flames, bike, bikeGlow, parasol;
};

const ItemAssets& Assets() {
    static const ItemAssets assets = {render::MakeMeshAsset(Sneaker(-1)), render::MakeMeshAsset(Sneaker(1)),
                                      render::MakeMeshAsset(Magnet()),    render::MakeMeshAsset(Jetpack()),
                                      render::MakeMeshAsset(JetFlames()), render::MakeMeshAsset(Hoverbike()),
                                      render::MakeMeshAsset(BikeGlow()),  render::MakeMeshAsset(Parasol())};
    return assets;
}

GameObject* Item(const char* name, std::vector<SetupItemBody> placements) {
    GameObject* root = engine::World::Current().CreateTemplate(name);
    root->AddComponent<ItemAddHero>()->setupItem = std::move(placements);
    return root;
}

void Pull(GameObject* root, TypeMagnet kind) {
    auto* magnet = root->AddComponent<MagnetController>();
    magnet->typeMagnet = kind;
    magnet->radiusMagnet = 10;
}

}  // namespace

ItemTemplates BuildItems() {
    const ItemAssets& a = Assets();
    ItemTemplates items;
    // Over the shoe: the foot bone sits at the ankle.
    GameObject* shoeLeft = Item("ShoeLeft", OnEveryBody("FootL", {0, 0.01f, 0}));
    Part("Mesh", shoeLeft, a.shoeLeft);
    Pull(shoeLeft, TypeMagnet::sneaker);
    GameObject* shoeRight = Item("ShoeRight", OnEveryBody("FootR", {0, 0.01f, 0}));
    Part("Mesh", shoeRight, a.shoeRight);
    Pull(shoeRight, TypeMagnet::sneaker);
    // In the right hand, opening the way the hand points.
    GameObject* magnet = Item("Magnet", OnEveryBody("HandR", {0, -0.44f, 0.02f}, {90, 0, 0}));
    Part("Mesh", magnet, a.magnet);
    Pull(magnet, TypeMagnet::magnet);
    GameObject* rocket = Item("Rocket", OnEveryBody("Back", {0, -0.02f, -0.06f}));
    Part("Mesh", rocket, a.jetpack);
    Part("Flame", rocket, a.flames, {}, GlowMaterial());
    GameObject* cable = Item("Cable", OnEveryBody("BoardBone", {}));
    Part("Mesh", cable, a.bike);
    Part("Glow", cable, a.bikeGlow, {}, GlowMaterial());
    // Held up in the right hand: the hand's -y is the way the forearm points.
    GameObject* parasol = Item("Parasol", OnEveryBody("HandR", {0, -0.38f, 0}, {180, 0, 0}));
    Part("Mesh", parasol, a.parasol);
    for (GameObject* item : {shoeLeft, shoeRight, magnet, rocket, cable, parasol})
        Modules::SetLayer(item, "Trel-Hero", true);
    items.shoeLeft = shoeLeft;
    items.shoeRight = shoeRight;
    items.magnet = magnet;
    items.rocket = rocket;
    items.cable = cable;
    items.parasol = parasol;
    return items;
}

}  // namespace content::cast
