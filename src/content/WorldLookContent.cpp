#include "content/WorldLookContent.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/engine/World.h"
#include "platform/render/CurvedWorldController.h"
#include "world/CurvedController.h"
#include "world/RotateSkyBox.h"
#include "world/SegmentModels.h"

using engine::Color;
using engine::GameObject;
using engine::Vec3;

namespace content {

namespace {
constexpr float kPi = 3.14159265f;
constexpr float kDomeRadius = 600;  // inside the run camera's far plane (1000)
constexpr int kAround = 36;
// Ring elevations in degrees, from the horizon up. Below it the sky is the horizon colour, which
// is the run camera's clear colour in every look (SceneLook sets both): the clear paints it for
// nothing, where a dome reaching down would cover the screen under the world and the software
// rasterizer would test all of it against the ground drawn over it.
constexpr float kRings[] = {0, 3, 6, 10, 15, 22, 32, 45, 62, 80, 90};

Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

// The sky straight overhead: deeper and bluer than at the horizon.
Color Zenith(Color sky) {
    return {sky.r * 0.55f, sky.g * 0.68f, std::min(1.0f, sky.b * 0.92f), 1};
}
}  // namespace

render::MeshData SkyDomeMesh(const std::string& look) {
    const segments::LookSky& palette = segments::SegmentModels::Sky(look);
    const Color sky = palette.sky, top = Zenith(sky);
    render::MeshData dome;
    for (float elevation : kRings) {
        const float e = elevation * kPi / 180;
        const float t = std::pow(std::clamp(elevation / 50.0f, 0.0f, 1.0f), 0.7f);
        const Color c = Mix(sky, top, t);
        for (int i = 0; i <= kAround; ++i) {
            const float a = float(i) * 2 * kPi / kAround;
            dome.positions.push_back({kDomeRadius * std::cos(e) * std::sin(a), kDomeRadius * std::sin(e),
                                      kDomeRadius * std::cos(e) * std::cos(a)});
            dome.colors.push_back(c);
        }
    }
    const std::uint32_t row = kAround + 1;
    for (std::uint32_t r = 0; r + 1 < std::size(kRings); ++r)
        for (std::uint32_t i = 0; i < kAround; ++i) {
            const std::uint32_t a = r * row + i, b = a + 1, c = a + row, d = c + 1;
            // Wound to face the inside, where the camera is, so the half behind it is culled.
            dome.indices.insert(dome.indices.end(), {a, c, b, b, c, d});
        }

    // Clouds round the horizon, the same every start: a few puffs each, turned to face the
    // middle, lighter than the sky (dim at night).
    const Color cloud = Mix(sky, Color::White(), look == "night" ? 0.2f : 0.7f);
    const Color shade = Mix(cloud, sky, 0.35f);
    std::uint32_t state = 7201u;
    auto next = [&state](float lo, float hi) {
        state = state * 1664525u + 1013904223u;
        return lo + (hi - lo) * float(state >> 8) / float(1u << 24);
    };
    for (int k = 0; k < 16; ++k) {
        const float azimuth = float(k) * 22.5f + next(-6, 6);
        const float elevation = next(3, 20) * kPi / 180, distance = kDomeRadius - 40;
        const engine::Quat facing = engine::Quat::AngleAxis(azimuth, Vec3::Up());
        const float a = azimuth * kPi / 180;
        const Vec3 centre{distance * std::cos(elevation) * std::sin(a), distance * std::sin(elevation),
                          distance * std::cos(elevation) * std::cos(a)};
        const float width = next(50, 90);
        const Vec3 side = facing * Vec3{1, 0, 0};
        for (int p = -1; p <= 1; ++p) {
            const float w = p == 0 ? width : width * 0.55f, h = p == 0 ? width * 0.22f : width * 0.14f;
            const Vec3 at = centre + side * (float(p) * width * 0.45f) + Vec3{0, p == 0 ? 0 : -h * 0.35f, 0};
            // Only the face towards the middle, where the camera always is: a flat puff.
            dome.Append(render::MeshData::Quad({w, h}, p == 0 ? cloud : shade),
                        engine::Mat4::TRS(at, facing, {1, 1, 1}));
        }
    }
    return dome;
}

render::MeshAssetPtr SkyDome::MeshFor(const std::string& look) const {
    for (std::size_t i = 0; i < looks.size(); ++i)
        if (looks[i] == look) return meshes[i];
    for (std::size_t i = 0; i < looks.size(); ++i)
        if (looks[i] == "city") return meshes[i];
    return meshes.empty() ? nullptr : meshes.front();
}

SkyDome BuildSkyDome(GameObject* parent, GameObject* camera, const std::vector<std::string>& looks) {
    SkyDome sky;
    sky.material = std::make_shared<render::Material>();
    sky.material->lit = false;
    sky.material->fog = false;
    sky.material->curved = false;
    sky.material->SetFloat(render::Material::kRotation, 0);
    for (const std::string& name : looks) {
        const std::string look = name.empty() ? "city" : name;
        if (std::find(sky.looks.begin(), sky.looks.end(), look) != sky.looks.end()) continue;
        sky.looks.push_back(look);
        sky.meshes.push_back(render::MakeMeshAsset(SkyDomeMesh(look)));
    }
    if (sky.looks.empty()) {
        sky.looks.push_back("city");
        sky.meshes.push_back(render::MakeMeshAsset(SkyDomeMesh("city")));
    }
    sky.root = engine::CreateObject("SkyBox", parent);
    sky.renderer = sky.root->AddComponent<render::MeshRenderer>();
    sky.renderer->mesh = sky.MeshFor("city");
    sky.renderer->material = sky.material;
    sky.renderer->sortKey = -1000;  // drawn before everything else
    sky.root->AddComponent<RotateSkyBox>()->myMatSky = sky.material;
    sky.root->AddComponent<SkyAroundCamera>()->target = camera;
    if (camera) sky.root->transform().SetPosition(camera->transform().position());
    return sky;
}

GameObject* BuildCurvedWorld(GameObject& camera) {
    GameObject* bend = engine::CreateObject("CurvedWorld", &camera);
    auto* controller = bend->AddComponent<render::CurvedWorldController>();
    controller->targetCamera = camera.GetComponent<render::SceneCamera>();
    // On the menu the road drops away and drifts right ahead of the player; in a run the bend
    // sways between these bounds.
    controller->curve = {0.45f, -0.9f, 8, 8};
    auto* drift = bend->AddComponent<CurvedController>();
    drift->minXBend = -0.7f;
    drift->maxXBend = 0.7f;
    drift->minYBend = -1.2f;
    drift->maxYBend = -0.4f;
    drift->minXBias = 2;
    drift->maxXBias = 14;
    drift->minYBias = 2;
    drift->maxYBias = 14;
    return bend;
}

}  // namespace content
