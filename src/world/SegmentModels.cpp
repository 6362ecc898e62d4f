#include "world/SegmentModels.h"

#include <array>
#include <map>
#include <string>

namespace segments {

namespace {

using engine::Color;
using engine::Mat4;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;
using render::MeshData;

Mat4 At(Vec3 t) {
    return Mat4::Translation(t);
}
Mat4 AtTurned(Vec3 t, Vec3 degrees) {
    return Mat4::TRS(t, Quat::Euler(degrees), Vec3::One());
}

constexpr Color kWhite = Color::White();
constexpr Color kDark = Color(0.18f, 0.18f, 0.2f);
constexpr Color kGold = Color(1.0f, 0.82f, 0.2f);
constexpr Color kGoldRim = Color(0.85f, 0.62f, 0.1f);
constexpr Color kRed = Color(0.9f, 0.2f, 0.18f);
constexpr Color kBlue = Color(0.2f, 0.45f, 0.95f);
constexpr Color kGreen = Color(0.25f, 0.8f, 0.35f);
constexpr Color kPurple = Color(0.6f, 0.3f, 0.9f);
constexpr Color kOrange = Color(1.0f, 0.55f, 0.15f);
constexpr Color kGlass = Color(0.55f, 0.75f, 0.9f);

// A rail car: body, darker roof strip, windows on both sides and bogies.
MeshData TrainCar(Color stripe) {
    MeshData m = MeshData::Box({3.8f, 3.4f, 4.7f}, kWhite);
    m.Append(MeshData::Box({3.9f, 0.5f, 4.8f}, stripe), At({0, -0.6f, 0}));
    m.Append(MeshData::Box({3.4f, 0.3f, 4.4f}, kDark), At({0, 1.85f, 0}));
    for (float side : {-1.0f, 1.0f})
        for (float z : {-1.4f, 0.0f, 1.4f})
            m.Append(MeshData::Box({0.05f, 0.8f, 0.9f}, kGlass), At({side * 1.93f, 0.6f, z}));
    for (float z : {-1.6f, 1.6f})
        m.Append(MeshData::Box({3.0f, 0.6f, 1.0f}, kDark), At({0, -1.95f, z}));
    return m;
}

MeshData Coin() {
    // A disc standing across the lane, faced towards the hero, with a raised rim and a stamp.
    MeshData m;
    m.Append(MeshData::Cylinder(0.6f, 0.14f, 16, kGold), AtTurned({}, {90, 0, 0}));
    m.Append(MeshData::Cylinder(0.45f, 0.18f, 16, kGoldRim), AtTurned({}, {90, 0, 0}));
    m.Append(MeshData::Box({0.12f, 0.5f, 0.2f}, kGold), At({0, 0, 0}));
    return m;
}

MeshData Pickup(ModelKind kind) {
    MeshData m;
    switch (kind) {
        case ModelKind::key:
            m.Append(MeshData::Cylinder(0.35f, 0.15f, 12, kBlue), AtTurned({0, 0.45f, 0}, {90, 0, 0}));
            m.Append(MeshData::Box({0.15f, 0.9f, 0.15f}, kBlue), At({0, -0.2f, 0}));
            m.Append(MeshData::Box({0.35f, 0.12f, 0.15f}, kBlue), At({0.15f, -0.5f, 0}));
            break;
        case ModelKind::sneaker:
            m.Append(MeshData::TaperedBox({0.6f, 1.2f}, {0.5f, 0.6f}, 0.5f, kGreen, {0, -0.25f}),
                     At({0, 0, 0}));
            m.Append(MeshData::Box({0.65f, 0.15f, 1.25f}, kWhite), At({0, -0.3f, 0}));
            break;
        case ModelKind::magnet:
            for (float x : {-0.35f, 0.35f}) {
                m.Append(MeshData::Box({0.3f, 0.8f, 0.3f}, kRed), At({x, 0.1f, 0}));
                m.Append(MeshData::Box({0.3f, 0.2f, 0.3f}, kWhite), At({x, 0.6f, 0}));
            }
            m.Append(MeshData::Box({1.0f, 0.3f, 0.3f}, kRed), At({0, -0.4f, 0}));
            break;
        case ModelKind::jetpack:
            for (float x : {-0.25f, 0.25f}) {
                m.Append(MeshData::Cylinder(0.22f, 1.0f, 10, kOrange), At({x, 0, 0}));
                m.Append(MeshData::TaperedBox({0.3f, 0.3f}, {0.15f, 0.15f}, 0.3f, kDark), At({x, -0.6f, 0}));
            }
            break;
        case ModelKind::trampoline:
            m.Append(MeshData::Cylinder(0.7f, 0.15f, 16, kBlue), At({0, 0.2f, 0}));
            m.Append(MeshData::Cylinder(0.55f, 0.05f, 16, kDark), At({0, 0.3f, 0}));
            for (float x : {-0.5f, 0.5f})
                m.Append(MeshData::Box({0.1f, 0.5f, 0.1f}, kDark), At({x, -0.1f, 0}));
            break;
        case ModelKind::xpoint:
            m.Append(MeshData::Box({0.25f, 1.1f, 0.2f}, kPurple), AtTurned({}, {0, 0, 40}));
            m.Append(MeshData::Box({0.25f, 1.1f, 0.2f}, kPurple), AtTurned({}, {0, 0, -40}));
            break;
        case ModelKind::hoverboard:
            m.Append(MeshData::Box({0.7f, 0.12f, 1.6f}, kOrange), AtTurned({}, {-30, 0, 0}));
            m.Append(MeshData::Box({0.5f, 0.14f, 0.4f}, kDark), AtTurned({0, 0.1f, 0.3f}, {-30, 0, 0}));
            break;
        case ModelKind::scoreBooster:
            m.Append(MeshData::TaperedBox({0.8f, 0.8f}, {0.1f, 0.1f}, 0.7f, kPurple), At({0, 0.35f, 0}));
            m.Append(MeshData::TaperedBox({0.1f, 0.1f}, {0.8f, 0.8f}, 0.7f, kPurple), At({0, -0.35f, 0}));
            break;
        case ModelKind::headStart:
            m.Append(MeshData::Cylinder(0.3f, 1.0f, 10, kRed), At({}));
            m.Append(MeshData::TaperedBox({0.5f, 0.5f}, {0.05f, 0.05f}, 0.5f, kWhite), At({0, 0.75f, 0}));
            break;
        case ModelKind::mysteryBox:
            m.Append(MeshData::Box({0.9f, 0.9f, 0.9f}, kPurple), At({}));
            m.Append(MeshData::Box({0.95f, 0.2f, 0.95f}, kGold), At({0, 0.1f, 0}));
            break;
        case ModelKind::hoverbike:
            m.Append(MeshData::TaperedBox({0.6f, 1.6f}, {0.4f, 1.0f}, 0.4f, kBlue), At({}));
            m.Append(MeshData::Box({0.9f, 0.1f, 0.3f}, kDark), At({0, 0.3f, 0.5f}));
            break;
        case ModelKind::balloon:
            m.Append(MeshData::Cylinder(0.55f, 0.9f, 12, kRed), At({0, 0.5f, 0}));
            m.Append(MeshData::TaperedBox({0.9f, 0.9f}, {0.2f, 0.2f}, 0.3f, kRed), At({0, 1.1f, 0}));
            m.Append(MeshData::Box({0.04f, 0.8f, 0.04f}, kWhite), At({0, -0.35f, 0}));
            break;
        case ModelKind::gate:
            // An arch across the lane; the hero runs through it.
            for (float x : {-2.1f, 2.1f})
                m.Append(MeshData::Box({0.4f, 6.0f, 0.4f}, kGold), At({x, 0, 0}));
            m.Append(MeshData::Box({4.6f, 0.5f, 0.5f}, kGold), At({0, 3.0f, 0}));
            m.Append(MeshData::Quad({3.6f, 0.6f}, kRed), At({0, 2.4f, -0.26f}));
            break;
        case ModelKind::roadBonus:
            m.Append(MeshData::TaperedBox({3.0f, 3.0f}, {3.0f, 0.4f}, 1.2f, kGold, {0, 1.3f}), At({}));
            m.Append(MeshData::Box({0.2f, 1.6f, 0.2f}, kRed), At({0, 1.2f, 1.2f}));
            break;
        case ModelKind::boxBonus:
            m.Append(MeshData::Box({1.2f, 1.2f, 1.2f}, kGold), At({}));
            m.Append(MeshData::Box({1.25f, 0.25f, 1.25f}, kRed), At({}));
            m.Append(MeshData::Box({0.25f, 1.25f, 1.25f}, kRed), At({}));
            break;
        default:
            m.Append(MeshData::Box({1, 1, 1}, kWhite), At({}));
            break;
    }
    return m;
}

MeshData Build(ModelKind kind) {
    switch (kind) {
        case ModelKind::ground:
        case ModelKind::tile:
        case ModelKind::wall:
        case ModelKind::roof:
        case ModelKind::container:
            return MeshData::Box({1, 1, 1}, kWhite);
        case ModelKind::trainCar:
            return TrainCar(Color(0.2f, 0.3f, 0.6f));
        case ModelKind::movingCar: {
            MeshData m = TrainCar(Color(0.9f, 0.75f, 0.1f));
            m.Append(MeshData::Box({3.0f, 0.8f, 0.1f}, kDark), At({0, 0.8f, -2.4f}));
            return m;
        }
        case ModelKind::lowBarrier: {
            // A striped board on two feet: jumped over.
            MeshData m = MeshData::Box({4.0f, 0.5f, 0.3f}, kWhite);
            for (float x : {-1.2f, 0.0f, 1.2f})
                m.Append(MeshData::Box({0.6f, 0.52f, 0.32f}, kRed), At({x, 0, 0}));
            for (float x : {-1.8f, 1.8f})
                m.Append(MeshData::Box({0.2f, 1.4f, 0.6f}, kDark), At({x, -0.3f, 0}));
            return m;
        }
        case ModelKind::highBarrier: {
            // A bar above the lane on two posts: rolled under.
            MeshData m = MeshData::Box({4.4f, 1.2f, 0.4f}, kWhite);
            for (float x : {-1.5f, 0.0f, 1.5f})
                m.Append(MeshData::Box({0.7f, 1.22f, 0.42f}, kRed), At({x, 0, 0}));
            for (float x : {-2.3f, 2.3f})
                m.Append(MeshData::Box({0.25f, 4.2f, 0.25f}, kDark), At({x, -1.5f, 0}));
            return m;
        }
        case ModelKind::slowBarrier: {
            MeshData m;
            for (float x : {-1.4f, 0.0f, 1.4f}) {
                m.Append(MeshData::TaperedBox({0.6f, 0.6f}, {0.1f, 0.1f}, 0.8f, kOrange), At({x, 0, 0}));
                m.Append(MeshData::Box({0.45f, 0.12f, 0.45f}, kWhite), At({x, 0, 0}));
            }
            return m;
        }
        case ModelKind::barricade: {
            MeshData m = MeshData::Box({4.2f, 2.6f, 0.8f}, Color(0.55f, 0.55f, 0.58f));
            m.Append(MeshData::Box({4.3f, 0.4f, 0.85f}, kRed), At({0, 0.8f, 0}));
            return m;
        }
        case ModelKind::ramp:
            // Up to a rail car's roof, rising away from the hero.
            return MeshData::TaperedBox({3.8f, 4.8f}, {3.8f, 0.3f}, 3.8f, Color(0.6f, 0.6f, 0.62f),
                                        {0, 2.25f});
        case ModelKind::light:
            return MeshData::Box({0.5f, 0.5f, 0.1f}, Color(1.0f, 0.95f, 0.6f));
        case ModelKind::coin:
            return Coin();
        case ModelKind::building: {
            MeshData m = MeshData::Box({1, 1, 1}, kWhite);
            for (float y : {-0.25f, 0.0f, 0.25f})
                m.Append(MeshData::Box({1.01f, 0.08f, 1.01f}, kGlass), At({0, y, 0}));
            return m;
        }
        case ModelKind::crane: {
            MeshData m = MeshData::Box({0.12f, 1.0f, 0.12f}, kOrange);
            m.Append(MeshData::Box({0.9f, 0.06f, 0.1f}, kOrange), At({-0.3f, 0.47f, 0}));
            m.Append(MeshData::Box({0.02f, 0.4f, 0.02f}, kDark), At({-0.65f, 0.25f, 0}));
            return m;
        }
        case ModelKind::rock:
            return MeshData::TaperedBox({1, 1}, {0.55f, 0.7f}, 1, kWhite, {0.1f, -0.05f});
        case ModelKind::cactus: {
            MeshData m = MeshData::Cylinder(0.15f, 1.0f, 8, kWhite);
            m.Append(MeshData::Cylinder(0.1f, 0.4f, 8, kWhite), At({0.25f, 0.1f, 0}));
            m.Append(MeshData::Box({0.25f, 0.08f, 0.1f}, kWhite), At({0.12f, -0.08f, 0}));
            return m;
        }
        case ModelKind::cloud: {
            MeshData m = MeshData::Cylinder(0.5f, 0.4f, 10, kWhite);
            m.Append(MeshData::Cylinder(0.35f, 0.5f, 10, kWhite), At({0.35f, 0.1f, 0}));
            m.Append(MeshData::Cylinder(0.3f, 0.45f, 10, kWhite), At({-0.35f, 0.05f, 0.1f}));
            return m;
        }
        default:
            return Pickup(kind);
    }
}

const std::map<std::string, LookPalette, std::less<>>& Palettes() {
    static const std::map<std::string, LookPalette, std::less<>> palettes = {
        // Rail yard: grey ballast, concrete walls, blue commuter cars, brick and glass blocks.
        {"city",
         {Color(0.42f, 0.4f, 0.38f), Color(0.36f, 0.33f, 0.3f), Color(0.7f, 0.7f, 0.72f),
          Color(0.85f, 0.88f, 0.92f), Color(0.95f, 0.8f, 0.3f), Color(0.9f, 0.9f, 0.9f),
          Color(0.62f, 0.35f, 0.28f), Color(0.55f, 0.62f, 0.7f), Color(0.3f, 0.3f, 0.33f)}},
        // Harbour: wooden quay, painted bollard walls, rusty freight cars, stacked containers.
        {"harbour",
         {Color(0.55f, 0.4f, 0.26f), Color(0.48f, 0.34f, 0.22f), Color(0.2f, 0.45f, 0.55f),
          Color(0.72f, 0.36f, 0.22f), Color(0.25f, 0.55f, 0.4f), Color(0.95f, 0.85f, 0.3f),
          Color(0.2f, 0.5f, 0.75f), Color(0.85f, 0.3f, 0.25f), Color(0.25f, 0.3f, 0.35f)}},
        // Desert canyon: sand, sandstone walls, dusty ore cars, rocks and cacti.
        {"desert",
         {Color(0.86f, 0.72f, 0.48f), Color(0.8f, 0.65f, 0.42f), Color(0.78f, 0.5f, 0.32f),
          Color(0.6f, 0.5f, 0.42f), Color(0.4f, 0.6f, 0.3f), Color(0.9f, 0.8f, 0.6f),
          Color(0.7f, 0.42f, 0.28f), Color(0.35f, 0.6f, 0.3f), Color(0.6f, 0.38f, 0.25f)}},
        // The bonus road in the sky: pale gold tiles among clouds.
        {"bonus",
         {Color(0.98f, 0.85f, 0.45f), Color(0.95f, 0.75f, 0.35f), Color(0.9f, 0.9f, 1.0f),
          Color(0.9f, 0.9f, 1.0f), Color(1.0f, 0.6f, 0.7f), Color(1.0f, 1.0f, 1.0f), Color(1.0f, 1.0f, 1.0f),
          Color(0.85f, 0.9f, 1.0f), Color(0.8f, 0.8f, 0.95f)}},
    };
    return palettes;
}

}  // namespace

render::MeshAssetPtr SegmentModels::Mesh(ModelKind kind) {
    static std::array<render::MeshAssetPtr, std::size_t(ModelKind::count)> meshes;
    render::MeshAssetPtr& slot = meshes[std::size_t(kind)];
    if (!slot) slot = render::MakeMeshAsset(Build(kind));
    return slot;
}

render::MaterialPtr SegmentModels::MaterialFor(std::string_view look) {
    static std::map<std::string, render::MaterialPtr, std::less<>> materials;
    auto it = materials.find(look);
    if (it != materials.end()) return it->second;
    auto material = std::make_shared<render::Material>();
    // The bonus road floats in bright sky: no fog, so the far tiles stay golden.
    material->fog = look != "bonus";
    return materials.emplace(std::string(look), material).first->second;
}

render::MaterialPtr SegmentModels::GlowMaterial() {
    static const render::MaterialPtr material = [] {
        auto m = std::make_shared<render::Material>();
        m->lit = false;
        return m;
    }();
    return material;
}

const LookPalette& SegmentModels::Palette(std::string_view look) {
    auto it = Palettes().find(look);
    return it != Palettes().end() ? it->second : Palettes().find("city")->second;
}

}  // namespace segments
