#include "world/SegmentModels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>

#include "world/SegmentFile.h"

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
constexpr Color kGlassDark = Color(0.2f, 0.28f, 0.36f);
constexpr Color kDoor = Color(0.78f, 0.8f, 0.82f);
constexpr Color kLamp = Color(1.0f, 0.95f, 0.7f);
constexpr Color kSteel = Color(0.35f, 0.36f, 0.4f);
constexpr Color kYellow = Color(1.0f, 0.85f, 0.1f);
constexpr Color kJetCyan = Color(0.4f, 0.85f, 1.0f);
constexpr Color kMagnetRed = Color(1.0f, 0.3f, 0.25f);

// The colours that say what to do: yellow and black is jumped, blue and white rolled under,
// red and white dodged. They read apart by lightness as well as by hue, so a player who tells
// red from green (or blue from yellow) poorly still sees which is which, and the chevrons and
// crosses say it again in shape.
constexpr Color kInk = Color(0.08f, 0.08f, 0.09f);
constexpr Color kRollBlue = Color(0.12f, 0.3f, 0.85f);
constexpr Color kStopRed = Color(0.66f, 0.07f, 0.05f);
constexpr Color kRampBlue = Color(0.26f, 0.46f, 0.8f);

// A chevron painted on a face that looks at the hero (-z): two bars meeting in a point at the
// top (`up`) or at the bottom.
void Chevron(MeshData& m, Vec3 centre, float size, float thickness, bool up, Color color) {
    const float arm = 0.62f * size, angle = up ? 40.0f : -40.0f;
    for (float side : {-1.0f, 1.0f})
        m.Append(MeshData::Box({arm, thickness, 0.02f}, color),
                 AtTurned(centre + Vec3{side * 0.24f * size, 0, 0}, {0, 0, -side * angle}));
}

// A cross over a face that looks at the hero.
void Cross(MeshData& m, Vec3 centre, float size, float thickness, Color color) {
    for (float angle : {45.0f, -45.0f})
        m.Append(MeshData::Box({size, thickness, 0.02f}, color), AtTurned(centre, {0, 0, angle}));
}

// `part` with only the triangles whose outward normal `keep` accepts (flat-shaded parts: each
// face has vertices of its own), for faces no camera can see: the undersides of what lies on
// the ground, the ends of what runs on into the next row.
template <class Keep>
MeshData FacesOf(const MeshData& part, Keep keep) {
    MeshData out;
    std::vector<std::uint32_t> moved(part.positions.size(), UINT32_MAX);
    for (std::size_t i = 0; i + 2 < part.indices.size(); i += 3) {
        if (!keep(part.normals[part.indices[i]])) continue;
        for (std::size_t k = i; k < i + 3; ++k) {
            const std::uint32_t v = part.indices[k];
            if (moved[v] == UINT32_MAX) {
                moved[v] = std::uint32_t(out.positions.size());
                out.positions.push_back(part.positions[v]);
                out.normals.push_back(part.normals[v]);
                if (!part.uvs.empty()) out.uvs.push_back(part.uvs[v]);
                if (!part.colors.empty()) out.colors.push_back(part.colors[v]);
            }
            out.indices.push_back(moved[v]);
        }
    }
    return out;
}
bool NotUnderNorEnds(Vec3 n) {
    return n.y > -0.5f && std::fabs(n.z) < 0.5f;
}
bool TopOnly(Vec3 n) {
    return n.y > 0.5f;
}
bool SidesOnly(Vec3 n) {
    return std::fabs(n.y) < 0.5f;
}
bool SidesOnlyAlongX(Vec3 n) {
    return std::fabs(n.x) > 0.5f;
}
// Faces by where they look, in the model's own frame: the hero comes from -z.
bool NotUnder(Vec3 n) {
    return n.y > -0.5f;
}
bool NotTop(Vec3 n) {
    return n.y < 0.5f;
}
bool FrontOnly(Vec3 n) {
    return n.z < -0.5f;
}
bool NotBack(Vec3 n) {
    return n.z < 0.5f;
}

// A rail car: body with a coloured band, a darker roof strip, windows and doors along both
// sides, a windscreen and lamps on the end that faces the hero, and bogies with wheels.
// What lies on a face keeps only its own outer face (a window on a side, a lamp on the front):
// the rest are slivers the thickness of the part, which a software rasterizer pays for in full.
MeshData TrainCar(Color stripe) {
    MeshData m = MeshData::Box({3.8f, 3.4f, 4.7f}, kWhite);
    m.Append(MeshData::Box({3.9f, 0.5f, 4.8f}, stripe), At({0, -0.6f, 0}));
    m.Append(MeshData::Box({3.9f, 0.12f, 4.8f}, stripe), At({0, 1.3f, 0}));
    m.Append(FacesOf(MeshData::Box({3.4f, 0.3f, 4.4f}, Color(0.82f, 0.83f, 0.85f)), NotUnder),
             At({0, 1.85f, 0}));
    for (float side : {-1.0f, 1.0f}) {
        const auto outwards = [side](Vec3 n) { return n.x * side > 0.5f; };
        for (float z : {-1.55f, 1.55f})
            m.Append(FacesOf(MeshData::Box({0.05f, 0.8f, 0.9f}, kGlass), outwards),
                     At({side * 1.93f, 0.6f, z}));
        // A pair of doors in the middle, with their windows.
        for (float z : {-0.36f, 0.36f}) {
            m.Append(FacesOf(MeshData::Box({0.06f, 2.5f, 0.68f}, kDoor), outwards),
                     At({side * 1.93f, -0.05f, z}));
            m.Append(FacesOf(MeshData::Box({0.07f, 0.7f, 0.4f}, kGlass), outwards),
                     At({side * 1.93f, 0.6f, z}));
        }
    }
    // The end the hero sees: windscreen, lamps and a number board.
    m.Append(FacesOf(MeshData::Box({2.8f, 1.0f, 0.06f}, kGlassDark), FrontOnly), At({0, 0.65f, -2.37f}));
    m.Append(FacesOf(MeshData::Box({1.2f, 0.3f, 0.06f}, kDark), FrontOnly), At({0, 1.45f, -2.37f}));
    // The front under the windscreen is white, striped red: a train is got out of the way of.
    m.Append(FacesOf(MeshData::Box({3.82f, 1.9f, 0.1f}, kWhite), NotBack), At({0, -0.85f, -2.4f}));
    for (float x : {-1.35f, -0.45f, 0.45f, 1.35f})
        m.Append(FacesOf(MeshData::Box({0.3f, 1.6f, 0.02f}, kStopRed), FrontOnly),
                 AtTurned({x, -0.95f, -2.46f}, {0, 0, 30}));
    for (float x : {-1.3f, 1.3f})
        m.Append(FacesOf(MeshData::Box({0.45f, 0.3f, 0.06f}, kLamp), FrontOnly), At({x, -0.2f, -2.47f}));
    for (float z : {-1.6f, 1.6f}) {
        m.Append(FacesOf(MeshData::Box({3.0f, 0.5f, 1.3f}, kDark), NotTop), At({0, -1.9f, z}));
        // Wheels: the tread and the cap on the outside of the bogie.
        for (float x : {-1.45f, 1.45f}) {
            const float side = x > 0 ? 1.0f : -1.0f;
            const auto seen = [side](Vec3 n) { return std::fabs(n.y) < 0.5f || n.y * side < -0.5f; };
            for (float dz : {-0.4f, 0.4f})
                m.Append(FacesOf(MeshData::Cylinder(0.32f, 0.22f, 10, kSteel), seen),
                         AtTurned({x, -1.95f, z + dz}, {0, 0, 90}));
        }
    }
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
                m.Append(MeshData::Box({0.3f, 0.7f, 0.3f}, kMagnetRed), At({x, 0.05f, 0}));
                m.Append(MeshData::Box({0.3f, 0.3f, 0.3f}, kWhite), At({x, 0.55f, 0}));
            }
            m.Append(MeshData::Box({1.0f, 0.3f, 0.3f}, kMagnetRed), At({0, -0.4f, 0}));
            break;
        case ModelKind::jetpack:
            for (float x : {-0.25f, 0.25f}) {
                m.Append(MeshData::Cylinder(0.22f, 1.0f, 10, kJetCyan), At({x, 0, 0}));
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
        case ModelKind::container:
            return MeshData::Box({1, 1, 1}, kWhite);
        case ModelKind::roof: {
            // A unit slab, scaled over the tunnel; seen from a flight, vents and walkways run
            // along its top.
            MeshData m = MeshData::Box({1, 1, 1}, kWhite);
            for (float x : {-0.32f, 0.32f})
                m.Append(MeshData::Box({0.05f, 0.04f, 1.0f}, Color(0.55f, 0.55f, 0.58f)), At({x, 0.51f, 0}));
            for (float z : {-0.3f, 0.0f, 0.3f})
                m.Append(MeshData::Box({0.12f, 0.1f, 0.05f}, kDark), At({0, 0.53f, z}));
            return m;
        }
        case ModelKind::trainCar:
            return TrainCar(Color(0.2f, 0.3f, 0.6f));
        case ModelKind::movingCar: {
            MeshData m = TrainCar(Color(0.9f, 0.75f, 0.1f));
            m.Append(MeshData::Box({3.0f, 0.8f, 0.1f}, kDark), At({0, 0.8f, -2.4f}));
            return m;
        }
        case ModelKind::lowBarrier: {
            // A yellow board on two feet with black chevrons pointing up: jumped over.
            MeshData m = MeshData::Box({4.0f, 0.6f, 0.3f}, kYellow);
            for (float y : {-0.25f, 0.25f})
                m.Append(MeshData::Box({4.02f, 0.12f, 0.32f}, kInk), At({0, y, 0}));
            for (float x : {-1.2f, 0.0f, 1.2f})
                Chevron(m, {x, 0, -0.16f}, 0.6f, 0.16f, true, kInk);
            for (float x : {-1.8f, 1.8f})
                m.Append(MeshData::Box({0.2f, 1.4f, 0.6f}, kDark), At({x, -0.3f, 0}));
            return m;
        }
        case ModelKind::highBarrier: {
            // A blue bar above the lane on two posts, white chevrons pointing down: rolled
            // under. The sign on top says so with its arrow.
            MeshData m = MeshData::Box({4.4f, 1.2f, 0.4f}, kRollBlue);
            for (float x : {-1.5f, 0.0f, 1.5f})
                Chevron(m, {x, 0, -0.21f}, 0.8f, 0.14f, false, kWhite);
            for (float x : {-2.3f, 2.3f})
                m.Append(MeshData::Box({0.25f, 4.2f, 0.25f}, kDark), At({x, -1.5f, 0}));
            m.Append(MeshData::Box({1.0f, 1.0f, 0.08f}, kWhite), At({0, 1.3f, -0.1f}));
            m.Append(MeshData::Box({0.14f, 0.5f, 0.09f}, kRollBlue), At({0, 1.42f, -0.12f}));
            m.Append(MeshData::TaperedBox({0.5f, 0.1f}, {0.04f, 0.1f}, 0.3f, kRollBlue),
                     AtTurned({0, 1.05f, -0.12f}, {0, 0, 180}));
            return m;
        }
        case ModelKind::slowBarrier: {
            // Black cones with a band of the jump's yellow: jumped over, or run through at a cost
            // in speed.
            MeshData m;
            for (float x : {-1.4f, 0.0f, 1.4f}) {
                m.Append(MeshData::TaperedBox({0.8f, 0.8f}, {0.12f, 0.12f}, 0.9f, kInk), At({x, 0.05f, 0}));
                m.Append(MeshData::Box({0.6f, 0.16f, 0.6f}, kYellow), At({x, 0.02f, 0}));
                m.Append(MeshData::Box({1.0f, 0.08f, 1.0f}, kInk), At({x, -0.37f, 0}));
            }
            return m;
        }
        case ModelKind::barricade: {
            // A buffer stop that cannot be passed: a red block crossed out in white, with a stop
            // disc on top. Only a change of lane gets by.
            MeshData m = MeshData::Box({4.2f, 2.6f, 0.8f}, kStopRed);
            for (float x : {-1.05f, 1.05f})
                Cross(m, {x, 0.0f, -0.41f}, 1.9f, 0.15f, kWhite);
            m.Append(MeshData::Box({4.3f, 0.2f, 0.85f}, kDark), At({0, 1.2f, 0}));
            m.Append(MeshData::Cylinder(0.55f, 0.08f, 14, kStopRed),
                     AtTurned({0, 1.75f, -0.45f}, {90, 0, 0}));
            m.Append(MeshData::Box({0.7f, 0.16f, 0.09f}, kWhite), At({0, 1.75f, -0.5f}));
            return m;
        }
        case ModelKind::ramp: {
            // Up to a rail car's roof, rising away from the hero: pale blue, with white chevrons
            // up its slope that say to run on.
            MeshData m = MeshData::TaperedBox({3.8f, 4.8f}, {3.8f, 0.3f}, 3.8f, kRampBlue, {0, 2.25f});
            const float slope = std::atan2(3.8f, 4.5f) * 180.0f / 3.14159265f;
            for (float t : {0.25f, 0.55f, 0.85f}) {
                const Vec3 at{0, -1.9f + 3.8f * t + 0.03f, -2.4f + 4.5f * t - 0.02f};
                for (float side : {-1.0f, 1.0f})
                    m.Append(
                        MeshData::Box({1.5f, 0.02f, 0.32f}, kWhite),
                        Mat4::TRS(at + Vec3{side * 0.6f, 0, 0}, Quat::Euler({-slope, 0, 0}), Vec3::One()) *
                            Mat4::TRS({}, Quat::Euler({0, side * 35.0f, 0}), Vec3::One()));
            }
            return m;
        }
        case ModelKind::light:
            return MeshData::Box({0.5f, 0.5f, 0.1f}, Color(1.0f, 0.95f, 0.6f));
        case ModelKind::firTree: {
            // Tiers of branches with snow on them, on a short trunk; unit height.
            MeshData m;
            m.Append(MeshData::Box({0.08f, 0.2f, 0.08f}, Color(0.4f, 0.28f, 0.18f)), At({0, -0.4f, 0}));
            for (int k = 0; k < 3; ++k) {
                const float w = 0.55f - 0.15f * float(k), y = -0.2f + 0.25f * float(k);
                m.Append(MeshData::TaperedBox({w, w}, {0.05f, 0.05f}, 0.38f, Color(0.15f, 0.38f, 0.25f)),
                         At({0, y, 0}));
                m.Append(MeshData::TaperedBox({w * 0.6f, w * 0.6f}, {0.04f, 0.04f}, 0.2f, kWhite),
                         At({0, y + 0.12f, 0}));
            }
            return m;
        }
        case ModelKind::shed: {
            // A low shed with a pitched roof; unit-sized.
            MeshData m;
            m.Append(MeshData::Box({1, 0.6f, 1}, kWhite), At({0, -0.2f, 0}));
            m.Append(MeshData::TaperedBox({1.1f, 1.1f}, {1.1f, 0.05f}, 0.4f, Color(0.85f, 0.88f, 0.95f)),
                     At({0, 0.3f, 0}));
            m.Append(MeshData::Box({0.2f, 0.3f, 1.01f}, kGlassDark), At({-0.25f, -0.15f, 0}));
            return m;
        }
        case ModelKind::lampPost: {
            MeshData m = MeshData::Box({0.08f, 1.0f, 0.08f}, kDark);
            m.Append(MeshData::Box({0.5f, 0.05f, 0.1f}, kDark), At({0.22f, 0.48f, 0}));
            return m;
        }
        case ModelKind::nightWindows: {
            // Lit windows on the faces of a unit building, a few dark, always the same pattern.
            MeshData m;
            std::uint32_t state = 7u;
            for (int row = 0; row < 8; ++row)
                for (int col = 0; col < 4; ++col) {
                    state = state * 1664525u + 1013904223u;
                    if ((state >> 24) % 3 == 0) continue;
                    const Color c =
                        (state >> 16) % 4 == 0 ? Color(0.6f, 0.85f, 1.0f) : Color(1.0f, 0.85f, 0.5f);
                    const float y = -0.42f + 0.11f * float(row), x = -0.33f + 0.22f * float(col);
                    for (float side : {-1.0f, 1.0f}) {
                        m.Append(MeshData::Box({0.01f, 0.06f, 0.12f}, c), At({side * 0.505f, y, x}));
                        m.Append(MeshData::Box({0.12f, 0.06f, 0.01f}, c), At({x, y, side * 0.505f}));
                    }
                }
            return m;
        }
        case ModelKind::neonSign: {
            // A framed board of two colours, hung on a tower's face towards the track.
            MeshData m = MeshData::Box({1.0f, 0.35f, 0.05f}, Color(1.0f, 0.25f, 0.7f));
            m.Append(MeshData::Box({0.8f, 0.12f, 0.06f}, Color(0.3f, 0.95f, 1.0f)), At({0, 0, 0}));
            return m;
        }
        case ModelKind::tunnelLamp:
            return MeshData::Box({0.2f, 0.5f, 1.6f}, Color(1.0f, 0.92f, 0.7f));
        case ModelKind::kerb: {
            MeshData m = MeshData::Box({1, 1, 1}, Color(0.78f, 0.78f, 0.76f));
            m.Append(MeshData::Box({0.3f, 1.02f, 1.0f}, kYellow), At({0, 0, 0}));
            return m;
        }
        case ModelKind::laneLine:
            // Two dashes in a row of five units.
            return [] {
                MeshData m;
                m.Append(MeshData::Box({0.18f, 0.04f, 1.6f}, Color(0.92f, 0.92f, 0.88f)), At({0, 0, 1.25f}));
                m.Append(MeshData::Box({0.18f, 0.04f, 1.6f}, Color(0.92f, 0.92f, 0.88f)), At({0, 0, -1.25f}));
                return m;
            }();
        case ModelKind::portal: {
            // A mouth in a hill's face: a lintel over the opening, buttresses either side and a
            // darker band where the opening meets the face. Its origin is the ground at the
            // opening's centre.
            constexpr float open = kTunnelOpenWidth, high = kTunnelCeiling, top = kPortalTop;
            MeshData m;
            m.Append(MeshData::Box({open + 2, top - high, 1.5f}, kWhite), At({0, 0.5f * (high + top), 0}));
            for (float side : {-1.0f, 1.0f}) {
                m.Append(MeshData::Box({14.0f, top, 1.5f}, kWhite),
                         At({side * (0.5f * open + 7.0f), 0.5f * top, 0}));
                m.Append(MeshData::Box({1.0f, high, 1.7f}, Color(0.45f, 0.45f, 0.48f)),
                         At({side * (0.5f * open + 0.5f), 0.5f * high, 0}));
            }
            m.Append(MeshData::Box({open + 2, 0.8f, 1.7f}, Color(0.45f, 0.45f, 0.48f)),
                     At({0, high + 0.4f, 0}));
            m.Append(MeshData::Box({open, 0.6f, 1.75f}, kYellow), At({0, high + 1.2f, 0}));
            return m;
        }
        case ModelKind::tunnelRib: {
            // Across the inside: up one wall, along the ceiling, down the other.
            constexpr float open = kTunnelOpenWidth, high = kTunnelCeiling;
            MeshData m;
            m.Append(MeshData::Box({open, 0.6f, 0.8f}, kWhite), At({0, high - 0.3f, 0}));
            for (float side : {-1.0f, 1.0f})
                m.Append(MeshData::Box({0.5f, high, 0.8f}, kWhite),
                         At({side * (0.5f * open - 0.25f), 0.5f * high, 0}));
            return m;
        }
        case ModelKind::coin:
            return Coin();
        case ModelKind::building: {
            // Walls and three glass bands stacked flush, and the roof: each face is drawn once,
            // with nothing behind it inside the box for the rasterizer to test and turn away.
            MeshData m;
            const float cuts[] = {-0.5f, -0.29f, -0.21f, -0.04f, 0.04f, 0.21f, 0.29f, 0.5f};
            for (int k = 0; k < 7; ++k)
                m.Append(
                    FacesOf(MeshData::Box({1, cuts[k + 1] - cuts[k], 1}, k % 2 ? kGlass : kWhite), SidesOnly),
                    At({0, 0.5f * (cuts[k] + cuts[k + 1]), 0}));
            m.Append(FacesOf(MeshData::Box({1, 1, 1}, kWhite), TopOnly));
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
          Color(0.85f, 0.88f, 0.92f), Color(0.3f, 0.62f, 0.42f), Color(0.9f, 0.9f, 0.9f),
          Color(0.62f, 0.35f, 0.28f), Color(0.55f, 0.62f, 0.7f), Color(0.3f, 0.3f, 0.33f)}},
        // Harbour: wooden quay, painted bollard walls, rusty freight cars, stacked containers.
        {"harbour",
         {Color(0.55f, 0.4f, 0.26f), Color(0.48f, 0.34f, 0.22f), Color(0.2f, 0.45f, 0.55f),
          Color(0.72f, 0.36f, 0.22f), Color(0.25f, 0.55f, 0.4f), Color(0.95f, 0.93f, 0.88f),
          Color(0.2f, 0.5f, 0.75f), Color(0.85f, 0.3f, 0.25f), Color(0.25f, 0.3f, 0.35f)}},
        // Desert canyon: sand, sandstone walls, dusty ore cars, rocks and cacti.
        {"desert",
         {Color(0.86f, 0.72f, 0.48f), Color(0.8f, 0.65f, 0.42f), Color(0.78f, 0.5f, 0.32f),
          Color(0.85f, 0.8f, 0.72f), Color(0.55f, 0.7f, 0.85f), Color(0.93f, 0.9f, 0.85f),
          Color(0.7f, 0.42f, 0.28f), Color(0.35f, 0.6f, 0.3f), Color(0.6f, 0.38f, 0.25f)}},
        // Night city: dark ballast, deep blue walls, silver trams, dark towers that glow.
        {"night",
         {Color(0.3f, 0.3f, 0.36f), Color(0.26f, 0.26f, 0.32f), Color(0.3f, 0.34f, 0.5f),
          Color(0.78f, 0.82f, 0.9f), Color(1.0f, 0.85f, 0.55f), Color(0.9f, 0.9f, 0.95f),
          Color(0.2f, 0.22f, 0.32f), Color(0.28f, 0.25f, 0.4f), Color(0.25f, 0.26f, 0.34f)}},
        // Snowy yard: snow over the ballast, frosted walls, red freight cars, firs and sheds.
        {"snow",
         {Color(0.9f, 0.92f, 0.96f), Color(0.82f, 0.85f, 0.9f), Color(0.75f, 0.8f, 0.88f),
          Color(0.75f, 0.25f, 0.2f), Color(0.2f, 0.45f, 0.7f), Color(0.95f, 0.95f, 1.0f),
          Color(0.55f, 0.3f, 0.22f), Color(0.35f, 0.45f, 0.55f), Color(0.6f, 0.64f, 0.72f)}},
        // The bonus road in the sky: pale gold tiles among clouds.
        {"bonus",
         {Color(0.98f, 0.85f, 0.45f), Color(0.95f, 0.75f, 0.35f), Color(0.9f, 0.9f, 1.0f),
          Color(0.9f, 0.9f, 1.0f), Color(1.0f, 0.6f, 0.7f), Color(1.0f, 1.0f, 1.0f), Color(1.0f, 1.0f, 1.0f),
          Color(0.85f, 0.9f, 1.0f), Color(0.8f, 0.8f, 0.95f)}},
    };
    return palettes;
}

const std::map<std::string, LookSky, std::less<>>& Skies() {
    static const std::map<std::string, LookSky, std::less<>> skies = {
        {"city",
         {Color::FromRgba8(120, 170, 230), Color(0.8f, 0.8f, 0.8f), Color(0.4f, 0.4f, 0.4f),
          Color::FromRgba8(150, 178, 214)}},
        {"harbour",
         {Color::FromRgba8(140, 195, 235), Color(0.85f, 0.82f, 0.75f), Color(0.42f, 0.44f, 0.48f),
          Color::FromRgba8(110, 150, 180)}},
        {"desert",
         {Color::FromRgba8(238, 196, 140), Color(0.95f, 0.82f, 0.62f), Color(0.45f, 0.38f, 0.32f),
          Color::FromRgba8(196, 130, 92)}},
        {"night",
         {Color::FromRgba8(18, 22, 48), Color(0.42f, 0.45f, 0.62f), Color(0.34f, 0.33f, 0.45f),
          Color::FromRgba8(38, 42, 78)}},
        {"snow",
         {Color::FromRgba8(196, 210, 228), Color(0.7f, 0.72f, 0.78f), Color(0.5f, 0.52f, 0.58f),
          Color::FromRgba8(226, 234, 244)}},
        {"bonus",
         {Color::FromRgba8(150, 190, 245), Color(0.8f, 0.8f, 0.8f), Color(0.45f, 0.45f, 0.45f),
          Color::FromRgba8(150, 178, 214)}},
    };
    return skies;
}

// The colours of a look's track.
struct TrackColours {
    Color bed{0.3f, 0.29f, 0.28f}, sleeper{0.36f, 0.26f, 0.18f}, rail{0.62f, 0.63f, 0.66f};
};
TrackColours TrackColoursOf(std::string_view look) {
    TrackColours c;
    if (look == "harbour") c.bed = Color(0.42f, 0.3f, 0.2f);
    if (look == "desert") c.bed = Color(0.62f, 0.5f, 0.36f), c.sleeper = Color(0.45f, 0.33f, 0.22f);
    if (look == "snow") c.bed = Color(0.8f, 0.83f, 0.88f), c.sleeper = Color(0.3f, 0.24f, 0.2f);
    if (look == "night") c.bed = Color(0.17f, 0.17f, 0.2f), c.rail = Color(0.75f, 0.78f, 0.85f);
    return c;
}

// The track's picture, painted at start-up. Across, the ballast bed with the rails' base plates
// on it; down, two bands. The upper one is one sleeper's spacing along the track (a row has four)
// with the sleeper; the lower one is what the upper one averages to down each column, with the
// rails painted in, for the rows far enough away to be drawn flat: sampled along one line, it
// keeps the level of detail from sliding off to a blur with the grazing angle, so the far rails
// stay sharp lines. Columns past the bed hold a plain white strip, which the rails and the bed's
// sides sample, tinted by their vertex colours, so a row is one textured mesh; a column of the
// bed's edge on either side of the strip keeps the bed's filtered edge and its smaller levels
// free of white. Along the track the spacing has half the texels it has across: seen at a
// grazing angle the sleepers shrink along it far faster, and the level of detail follows that.
constexpr int kTrackTexWidth = 128, kBandHeight = 32, kTrackTexHeight = 2 * kBandHeight;
constexpr int kBedColumns = 112;                 // the bed, 3.4 units across
constexpr int kStripFrom = 116, kStripTo = 124;  // the white strip
constexpr float kBedWidth = 3.4f, kSleeperSpacing = 1.25f;
constexpr float kStripU = 0.5f * (kStripFrom + kStripTo) / kTrackTexWidth;
constexpr float kFlatV = 0.75f;  // the middle of the lower band
constexpr int kSleepersPerRow = 4;

// A repeatable hash of a texel: 0 to 1.
float Speckle(int x, int y, std::uint32_t salt) {
    std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u + salt * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xFFFFu) / 65535.0f;
}

render::Image TrackPicture(std::string_view look) {
    const TrackColours c = TrackColoursOf(look);
    std::vector<Color> texels(std::size_t(kTrackTexWidth) * kTrackTexHeight);
    const auto at = [&](int x, int y) -> Color& {
        return texels[std::size_t(y) * kTrackTexWidth + std::size_t(x)];
    };
    const auto scaled = [](Color colour, float k) { return Color(colour.r * k, colour.g * k, colour.b * k); };
    // Texel column of a distance across the bed from its left edge; texel row of a distance
    // along one spacing.
    const auto column = [](float x) { return x / kBedWidth * kBedColumns; };
    const auto row = [](float z) { return z / kSleeperSpacing * kBandHeight; };
    // Half a unit wide, and the face towards the runner in front of it: seen from the runner's
    // height a sleeper's face adds about a sixth of a unit.
    const float sleeperFrom = row(0.3f), sleeperTo = row(0.875f), faceTo = row(0.42f);
    const float sleeperLeft = column(0.3f), sleeperRight = column(3.1f);  // 2.8 units long
    const float plates[2] = {column(kBedWidth / 2 - 0.75f), column(kBedWidth / 2 + 0.75f)};
    const float plateHalf = column(0.15f), railHalf = column(0.08f);
    for (int y = 0; y < kBandHeight; ++y)
        for (int x = 0; x < kBedColumns; ++x) {
            const float fx = float(x) + 0.5f, fy = float(y) + 0.5f;
            // Ballast: stones of two texels with a texel of shade between some of them, as
            // bright on the whole as the look's bed colour.
            const float stone = Speckle(x / 2, y / 2, 1), grain = Speckle(x, y, 2);
            Color colour = scaled(c.bed, 0.84f + 0.28f * stone + 0.08f * (grain - 0.5f));
            if (grain < 0.08f) colour = scaled(c.bed, 0.72f);
            const bool onSleeper =
                fy >= sleeperFrom && fy < sleeperTo && fx >= sleeperLeft && fx < sleeperRight;
            if (onSleeper) {
                // Wood with its grain along the sleeper; the edge nearer the runner is its face
                // in the light's shade, the far edge catches it.
                float k = 0.9f + 0.16f * Speckle(0, y, 3) + 0.06f * (Speckle(x / 6, y, 4) - 0.5f);
                if (fy < faceTo) k *= 0.62f;
                if (fy >= sleeperTo - 1) k *= 1.12f;
                colour = scaled(c.sleeper, k);
            }
            for (float plate : plates)
                if (std::fabs(fx - plate) < plateHalf) colour = scaled(c.rail, onSleeper ? 0.6f : 0.45f);
            at(x, y) = colour;
        }
    for (int x = 0; x < kBedColumns; ++x) {
        Color sum(0, 0, 0);
        for (int y = 0; y < kBandHeight; ++y)
            sum = Color(sum.r + at(x, y).r, sum.g + at(x, y).g, sum.b + at(x, y).b);
        Color flat = scaled(sum, 1.0f / kBandHeight);
        for (float plate : plates)
            if (std::fabs(float(x) + 0.5f - plate) < railHalf) flat = c.rail;
        for (int y = kBandHeight; y < kTrackTexHeight; ++y)
            at(x, y) = flat;
    }
    for (int y = 0; y < kTrackTexHeight; ++y)
        for (int x = kBedColumns; x < kTrackTexWidth; ++x)
            at(x, y) = x >= kStripFrom && x < kStripTo ? Color::White() : scaled(c.bed, 0.85f);

    render::Image image(kTrackTexWidth, kTrackTexHeight, 4);
    const auto byte = [](float v) { return std::uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    for (std::size_t i = 0; i < texels.size(); ++i) {
        std::uint8_t* p = image.pixels.data() + i * 4;
        p[0] = byte(texels[i].r), p[1] = byte(texels[i].g), p[2] = byte(texels[i].b), p[3] = 255;
    }
    return image;
}

// The top of a row's ballast bed: near, one quad per sleeper on the upper band of the picture;
// far, one quad on a line of the lower band.
MeshData TrackBed(bool flat) {
    const float bedU = float(kBedColumns) / kTrackTexWidth;
    const float y = 0.1f, x0 = -0.5f * kBedWidth, x1 = 0.5f * kBedWidth;
    MeshData m;
    const int quads = flat ? 1 : kSleepersPerRow;
    const float length = kRowLength / float(quads);
    for (int q = 0; q < quads; ++q) {
        const float z0 = -0.5f * kRowLength + length * float(q), z1 = z0 + length;
        const float v0 = flat ? kFlatV : 0.0f, v1 = flat ? kFlatV : 0.5f;
        const auto first = std::uint32_t(m.positions.size());
        m.positions.insert(m.positions.end(), {{x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}});
        m.uvs.insert(m.uvs.end(), {{0, v0}, {bedU, v0}, {bedU, v1}, {0, v1}});
        for (int k = 0; k < 4; ++k) {
            m.normals.push_back(Vec3::Up());
            m.colors.push_back(Color::White());
        }
        m.indices.insert(m.indices.end(), {first, first + 2, first + 1, first, first + 3, first + 2});
    }
    return m;
}

// One row of track on a lane's ground, one of the most drawn meshes of a run: the ballast bed's
// top (the picture above: sleepers and base plates painted on it), its two long sides, and the
// two rails standing on it. Only the faces a camera above the track can make out are kept (not
// the undersides, not the ends of what runs on into the next row). The quay's track is laid in
// its planks, the snow covers the ballast.
MeshData TrackRow(std::string_view look) {
    const TrackColours c = TrackColoursOf(look);
    const auto strip = [](MeshData part) {
        part.uvs.assign(part.positions.size(), engine::Vec2{kStripU, 0.5f});
        return part;
    };
    MeshData m = TrackBed(false);
    m.Append(strip(FacesOf(MeshData::Box({kBedWidth, 0.1f, kRowLength}, c.bed), SidesOnlyAlongX)),
             At({0, 0.05f, 0}));
    for (float x : {-0.75f, 0.75f})
        m.Append(strip(FacesOf(MeshData::Box({0.16f, 0.24f, kRowLength}, c.rail), NotUnderNorEnds)),
                 At({x, 0.22f, 0}));
    if (look == "harbour")
        for (float x : {-2.2f, 2.2f})
            m.Append(
                strip(FacesOf(MeshData::Box({0.05f, 0.02f, kRowLength}, Color(0.3f, 0.2f, 0.12f)), TopOnly)),
                At({x, 0.01f, 0}));
    return m;
}

}  // namespace

const LookSky& SegmentModels::Sky(std::string_view look) {
    auto it = Skies().find(look);
    return it != Skies().end() ? it->second : Skies().find("city")->second;
}

namespace {

// The look's material with the track's picture. Near rows sample it plainly: blending two levels
// or even choosing one costs a software rasterizer a good part of a pixel, and up to where the
// rows turn flat the sleepers are still several texels a pixel at most. The flat rows far up
// the road, a few pixels across, take its mipmaps, so their painted rails do not flicker.
render::MaterialPtr TrackMaterialWith(std::string_view look, render::TextureFilter filter) {
    auto material = std::make_shared<render::Material>(*SegmentModels::MaterialFor(look));
    auto picture = std::make_shared<render::TextureAsset>();
    picture->image = TrackPicture(look);
    picture->options = {filter, render::TextureWrap::clamp};
    material->picture = std::move(picture);
    return material;
}

}  // namespace

render::MaterialPtr SegmentModels::TrackMaterial(std::string_view look) {
    static std::map<std::string, render::MaterialPtr, std::less<>> materials;
    auto it = materials.find(look);
    if (it != materials.end()) return it->second;
    return materials.emplace(std::string(look), TrackMaterialWith(look, render::TextureFilter::linear))
        .first->second;
}

render::MeshAssetPtr SegmentModels::Track(std::string_view look) {
    static std::map<std::string, render::MeshAssetPtr, std::less<>> tracks;
    auto it = tracks.find(look);
    if (it != tracks.end()) return it->second;
    // Beyond this (past the hero, from the camera behind) the rails are a pixel or two wide, and
    // such thin slivers cost a software rasterizer far more than their pixels: the row is drawn
    // as its bed, with the rails painted on it.
    constexpr float kFlatFrom = 75;
    auto row = std::make_shared<render::MeshAsset>(TrackRow(look));
    row->distant = render::MakeMeshAsset(TrackBed(true));
    row->distantMaterial = TrackMaterialWith(look, render::TextureFilter::mipmapped);
    row->distantFrom = kFlatFrom;
    return tracks.emplace(std::string(look), std::move(row)).first->second;
}

const render::MeshData& SegmentModels::Data(ModelKind kind) {
    return Mesh(kind)->data;
}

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

render::MaterialPtr SegmentModels::LampMaterial(char colour) {
    static const render::MaterialPtr red = [] {
        auto m = std::make_shared<render::Material>();
        m->lit = false;
        m->color = engine::Color::FromRgba8(255, 40, 30);
        return m;
    }();
    static const render::MaterialPtr green = [] {
        auto m = std::make_shared<render::Material>();
        m->lit = false;
        m->color = engine::Color::FromRgba8(40, 255, 90);
        return m;
    }();
    static const render::MaterialPtr yellow = [] {
        auto m = std::make_shared<render::Material>();
        m->lit = false;
        m->color = engine::Color::FromRgba8(255, 200, 20);
        return m;
    }();
    return colour == 'g' ? green : colour == 'y' ? yellow : red;
}

render::MeshAssetPtr SegmentModels::TrafficLight() {
    static const render::MeshAssetPtr mesh = [] {
        const engine::Color metal = engine::Color::FromRgba8(70, 74, 80);
        const engine::Color head = engine::Color::FromRgba8(28, 30, 34);
        render::MeshData d;
        d.Append(render::MeshData::Cylinder(0.16f, 8.6f, 8, metal), engine::Mat4::Translation({0, 4.3f, 0}));
        d.Append(render::MeshData::Box({2.8f, 0.18f, 0.18f}, metal),
                 engine::Mat4::Translation({1.4f, 8.4f, 0}));
        d.Append(render::MeshData::Box({0.8f, 2.2f, 0.55f}, head),
                 engine::Mat4::Translation({2.6f, 7.6f, 0}));
        // The visor over the lamp.
        d.Append(render::MeshData::Box({0.8f, 0.08f, 0.4f}, head),
                 engine::Mat4::Translation({2.6f, 8.1f, -0.45f}));
        return render::MakeMeshAsset(std::move(d));
    }();
    return mesh;
}

render::MeshAssetPtr SegmentModels::TrafficLamp() {
    static const render::MeshAssetPtr mesh =
        render::MakeMeshAsset(render::MeshData::Box({0.62f, 0.62f, 0.08f}));
    return mesh;
}

render::MeshAssetPtr SegmentModels::WindTower() {
    static const render::MeshAssetPtr mesh = [] {
        const engine::Color wood = engine::Color::FromRgba8(120, 96, 70);
        render::MeshData d;
        d.Append(render::MeshData::TaperedBox({1.6f, 1.6f}, {0.4f, 0.4f}, 7, wood),
                 engine::Mat4::Translation({0, 3.5f, 0}));
        d.Append(render::MeshData::Box({0.5f, 0.5f, 1.2f}, wood), engine::Mat4::Translation({0, 7, 0.2f}));
        return render::MakeMeshAsset(std::move(d));
    }();
    return mesh;
}

render::MeshAssetPtr SegmentModels::WindRotor() {
    static const render::MeshAssetPtr mesh = [] {
        const engine::Color vane = engine::Color::FromRgba8(230, 226, 214);
        render::MeshData d;
        for (int k = 0; k < 4; ++k)
            d.Append(render::MeshData::Box({0.5f, 2.4f, 0.06f}, vane),
                     engine::Mat4::TRS({0, 0, 0}, engine::Quat::AngleAxis(90.0f * float(k), {0, 0, 1}),
                                       engine::Vec3::One()) *
                         engine::Mat4::Translation({0, 1.35f, 0}));
        d.Append(render::MeshData::Box({0.4f, 0.4f, 0.2f}, vane));
        return render::MakeMeshAsset(std::move(d));
    }();
    return mesh;
}

const LookPalette& SegmentModels::Palette(std::string_view look) {
    auto it = Palettes().find(look);
    return it != Palettes().end() ? it->second : Palettes().find("city")->second;
}

}  // namespace segments
