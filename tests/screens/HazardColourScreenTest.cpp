// Hazards must stay apart for players who see colour differently. In every ordinary scene the run
// camera looks at rows of barriers, trains and pickups built from the game's own segment models;
// each kind's pixels are found by drawing the frame again without it (what changes is that kind),
// and the frame is passed through deuteranopia, protanopia and tritanopia simulations (Machado,
// Oliveira and Fernandes 2009, severity 1, on linear RGB). Kinds the hero meets with different
// moves (jump, roll, dodge, climb, collect) must differ from each other and from the ground under
// them by a CIELAB distance of at least kMinDeltaE between their mean colours.
//
// Why a colour distance and not a luminance ratio: kinds stay apart through lightness as well as
// through what hue survives the simulation, and a distance in CIELAB weighs both the way the eye
// does; a luminance ratio alone would ask eight kinds and the ground to spread over lightness
// only. ΔE 76 of 2.3 is a just noticeable difference; kMinDeltaE asks for a difference seen at a
// glance at run speed. Shapes and patterns (chevrons up on what is jumped, down on what is rolled
// under, a cross on what must be dodged) carry the rest and are not measured here.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/TerrainContent.h"
#include "core/Modules.h"
#include "platform/engine/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Image.h"
#include "platform/render/RenderTestSupport.h"
#include "platform/render/SceneComponents.h"
#include "platform/render/SceneRenderer.h"
#include "world/CreatePoolTerrains.h"
#include "world/SceneLook.h"
#include "world/SegmentBuilder.h"
#include "world/SegmentFile.h"
#include "world/SegmentModels.h"
#include "world/TerrainController.h"

namespace {

constexpr double kMinDeltaE = 10.0;

using Rgb = std::array<double, 3>;
using Matrix = std::array<Rgb, 3>;

struct Vision {
    const char* name;
    Matrix m;
};
const std::array<Vision, 4> kVisions = {{
    {"normal", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"protanopia",
     {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia",
     {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}}},
    {"tritanopia",
     {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}}},
}};

double Linear(int byte) {
    const double c = byte / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
int Encoded(double linear) {
    const double c = std::clamp(linear, 0.0, 1.0);
    const double e = c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
    return int(std::lround(e * 255));
}
Rgb Simulate(const Matrix& m, Rgb c) {
    Rgb out{};
    for (int i = 0; i < 3; ++i)
        out[i] = std::clamp(m[i][0] * c[0] + m[i][1] * c[1] + m[i][2] * c[2], 0.0, 1.0);
    return out;
}
// Linear sRGB to CIELAB under D65.
Rgb Lab(Rgb c) {
    const double x = (0.4124 * c[0] + 0.3576 * c[1] + 0.1805 * c[2]) / 0.95047;
    const double y = 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
    const double z = (0.0193 * c[0] + 0.1192 * c[1] + 0.9505 * c[2]) / 1.08883;
    auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}
double DeltaE(Rgb a, Rgb b) {
    const Rgb p = Lab(a), q = Lab(b);
    return std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) +
                     (p[2] - q[2]) * (p[2] - q[2]));
}

// What the hero does about a kind; kinds of the same move may look alike.
struct Kind {
    char symbol;
    const char* name;
    const char* move;
};
const std::map<char, Kind> kKinds = {
    {'L', {'L', "low barrier", "jump"}},  {'S', {'S', "slowing barrier", "jump"}},
    {'H', {'H', "high barrier", "roll"}}, {'A', {'A', "barricade", "dodge"}},
    {'T', {'T', "train", "dodge"}},       {'M', {'M', "oncoming train", "dodge"}},
    {'R', {'R', "ramp", "climb"}},        {'c', {'c', "coin", "collect"}},
    {'k', {'k', "key", "collect"}},       {'m', {'m', "magnet", "collect"}},
    {'s', {'s', "sneakers", "collect"}},  {'j', {'j', "jetpack", "collect"}},
};
// Three kinds side by side per shot, all at the same distance ahead.
const std::array<std::string, 4> kRows = {"L H A", "T S M", "R c k", "m s j"};

using Mask = std::vector<bool>;

class HazardColours : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        window = render::test::OpenHiddenWindow(480, 800);
        if (!window) return;
        renderer = render::GlRenderer::Create(*window);
        if (!renderer) return;
        world = std::make_unique<engine::World>();
        physics = std::make_unique<physics::PhysicsWorld>(*world);
        engine::GameObject* poolObject = engine::CreateObject("PoolTerrains");
        pool = poolObject->AddComponent<CreatePoolTerrains>();
        report = content::LoadTerrainContent(*pool);
        Modules::poolTerrains = poolObject;
        pool->CallStart();
        for (int i = 0; i < 2000 && pool->GetPercent() < 1; ++i)
            world->Frame(1 / 60.0f);
        engine::GameObject* camera = engine::CreateObject("MainCamera");
        camera->transform().SetLocalPosition({0, 9, -14});
        camera->transform().SetLocalEulerAngles({18, 0, 0});
        auto* view = camera->AddComponent<render::SceneCamera>();
        view->clearColor = engine::Color::FromRgba8(120, 170, 230);
        view->fog = {true, view->clearColor, 70, 130};
        terrain = camera->AddComponent<TerrainController>();
        terrain->listIndexScenesNormal = report.normalScenes;
        terrain->listIndexScenesBonus = report.bonusScenes;
        auto* look = camera->AddComponent<SceneLook>();
        for (const std::string& name : report.sceneLooks) {
            SceneLook::Look l;
            const segments::LookSky& sky = segments::SegmentModels::Sky(name);
            l.sky = sky.sky;
            l.light.color = sky.light;
            l.light.ambient = sky.ambient;
            look->looks.push_back(l);
        }
        scene = std::make_unique<render::SceneRenderer>(renderer.get());
        world->Frame(1 / 60.0f);
    }
    static void TearDownTestSuite() {
        scene.reset();
        physics.reset();
        world.reset();
        renderer.reset();
        window.reset();
        Modules::poolTerrains = nullptr;
        Modules::statusGame = StatusGame::menu;
    }
    void SetUp() override {
        KD_SKIP_WITHOUT_GL(window, "GL 3.3 core");
        ASSERT_TRUE(renderer) << "the window opened but the renderer could not be built";
        ASSERT_TRUE(report.errors.empty()) << report.errors.front();
    }

    // The scene streamed from its start, with its own barriers and pickups put away.
    static void StreamBare(int sceneIndex) {
        Modules::indexTypeTerrain = sceneIndex;
        Modules::indexRunTerrain = 0;
        Modules::pointRunTerrain = 0;
        Modules::listCodeTerrain.clear();
        Modules::gameGuide = "NO";
        terrain->ResetTerrain();
        for (int i = 0; i < 20; ++i)
            world->Frame(1 / 60.0f);
        for (const auto& segment : terrain->listShowTerrain)
            for (const char* part : {"Displays", "Insteads", "CoinDisplays", "CoinInsteads"})
                if (engine::GameObject* go = segment->FindChild(part)) go->SetActive(false);
    }

    static render::test::Frame Draw() {
        const render::PixelSize size = window->DrawableSize();
        renderer->BeginFrame(size.width, size.height);
        scene->Draw(*world);
        render::test::Frame frame = render::test::Capture(*renderer);
        renderer->EndFrame();
        return frame;
    }
    // The pixels of `go`: those that change when it is not drawn.
    static Mask PixelsOf(const std::vector<engine::GameObject*>& objects, const render::test::Frame& full) {
        for (engine::GameObject* go : objects)
            go->SetActive(false);
        const render::test::Frame without = Draw();
        for (engine::GameObject* go : objects)
            go->SetActive(true);
        Mask changed(full.rgba.size() / 4);
        for (std::size_t i = 0; i < changed.size(); ++i)
            for (int c = 0; c < 3; ++c)
                if (std::abs(int(full.rgba[i * 4 + c]) - int(without.rgba[i * 4 + c])) > 2) changed[i] = true;
        // Edge pixels are blends with what lies behind: only those whose four neighbours
        // changed too are the thing's own colour.
        const int w = full.width, h = full.height;
        Mask mask(changed.size());
        for (int y = 1; y + 1 < h; ++y)
            for (int x = 1; x + 1 < w; ++x) {
                const std::size_t i = std::size_t(y * w + x);
                mask[i] = changed[i] && changed[i - 1] && changed[i + 1] && changed[i - std::size_t(w)] &&
                          changed[i + std::size_t(w)];
            }
        return mask;
    }
    static int Count(const Mask& mask) { return int(std::count(mask.begin(), mask.end(), true)); }
    // The mean of the masked pixels, in linear RGB, as `vision` sees them.
    static Rgb Mean(const render::test::Frame& frame, const Mask& mask, const Matrix& vision) {
        Rgb sum{};
        int n = 0;
        for (std::size_t i = 0; i < mask.size(); ++i) {
            if (!mask[i]) continue;
            const Rgb c = Simulate(vision, {Linear(frame.rgba[i * 4]), Linear(frame.rgba[i * 4 + 1]),
                                            Linear(frame.rgba[i * 4 + 2])});
            for (int k = 0; k < 3; ++k)
                sum[k] += c[k];
            ++n;
        }
        for (double& v : sum)
            v /= std::max(n, 1);
        return sum;
    }
    static void Save(const render::test::Frame& frame, const Matrix& vision, const std::string& name) {
        std::filesystem::create_directories(KD_SCREENSHOT_DIR);
        render::Image image;
        image.width = frame.width;
        image.height = frame.height;
        image.channels = 4;
        image.pixels = frame.rgba;
        for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
            const Rgb c = Simulate(
                vision, {Linear(frame.rgba[i]), Linear(frame.rgba[i + 1]), Linear(frame.rgba[i + 2])});
            for (int k = 0; k < 3; ++k)
                image.pixels[i + std::size_t(k)] = std::uint8_t(Encoded(c[std::size_t(k)]));
        }
        EXPECT_TRUE(image.SavePng(std::string(KD_SCREENSHOT_DIR) + "/" + name + ".png"));
    }

    static inline std::unique_ptr<render::Window> window;
    static inline std::unique_ptr<render::GlRenderer> renderer;
    static inline std::unique_ptr<engine::World> world;
    static inline std::unique_ptr<physics::PhysicsWorld> physics;
    static inline std::unique_ptr<render::SceneRenderer> scene;
    static inline CreatePoolTerrains* pool = nullptr;
    static inline TerrainController* terrain = nullptr;
    static inline content::TerrainContentReport report;
};

struct Seen {
    char symbol;
    std::array<Rgb, kVisions.size()> mean;  // by vision
};

}  // namespace

TEST_F(HazardColours, EveryKindStandsApartInEverySceneForEveryColourVision) {
    ASSERT_GE(report.normalScenes.size(), 5u);
    for (int sceneIndex : report.normalScenes) {
        const std::string& look = report.sceneLooks[std::size_t(sceneIndex)];
        SCOPED_TRACE(look);
        StreamBare(sceneIndex);
        std::vector<Seen> seen;
        std::array<Rgb, kVisions.size()> groundSum{};
        int groundShots = 0;
        for (std::size_t r = 0; r < kRows.size(); ++r) {
            const std::string text = "look " + look + "\nsegment HAZARDS" + std::to_string(r) +
                                     "\n  dressing no\n  walls none\n  rows\n    " + kRows[r] + "\n  end\n";
            const segments::SegmentFile file = segments::ParseSegments(text, "hazards.seg");
            ASSERT_TRUE(file.errors.empty()) << file.errors.front().message;
            segments::SegmentBuilder builder(*world);
            engine::GameObject* shown = engine::Instantiate(*builder.Build(file.segments.at(0)));
            shown->transform().SetPosition({0, 0, 22});
            engine::GameObject* displays = shown->FindChild("Displays");
            ASSERT_NE(displays, nullptr);
            // The row's own ground would count as a kind's: only what stands on it is measured.
            if (engine::GameObject* g = shown->FindChild("Ground")) g->SetActive(false);
            if (engine::GameObject* t = shown->FindChild("Track")) t->SetActive(false);
            std::vector<engine::GameObject*> things;
            for (const char* part : {"Displays", "CoinDisplays"})
                if (engine::GameObject* go = shown->FindChild(part))
                    for (engine::GameObject* child : go->transform().children())
                        things.push_back(child);
            std::sort(things.begin(), things.end(), [](auto* a, auto* b) {
                return a->transform().position().x < b->transform().position().x;
            });
            ASSERT_EQ(things.size(), 3u) << kRows[r];
            for (engine::GameObject* t : things)
                t->SetActive(true);
            for (engine::GameObject* child : things)
                for (engine::GameObject* part : child->transform().children())
                    part->SetActive(part->name != "Lights");
            const render::test::Frame full = Draw();
            for (std::size_t v = 0; v < kVisions.size(); ++v)
                Save(full, kVisions[v].m,
                     "hazards-" + look + "-" + std::to_string(r) + "-" + kVisions[v].name);
            int top = full.height, bottom = 0;
            for (std::size_t k = 0; k < 3; ++k) {
                const char symbol = kRows[r][k * 2];
                const Mask mask = PixelsOf({things[k]}, full);
                ASSERT_GT(Count(mask), 80) << kKinds.at(symbol).name << " is hardly in view";
                for (std::size_t i = 0; i < mask.size(); ++i)
                    if (mask[i])
                        top = std::min(top, int(i) / full.width),
                        bottom = std::max(bottom, int(i) / full.width);
                Seen s{symbol, {}};
                for (std::size_t v = 0; v < kVisions.size(); ++v)
                    s.mean[v] = Mean(full, mask, kVisions[v].m);
                seen.push_back(s);
            }
            // The ground around the row: the streamed track and ground in the rows the kinds span.
            std::vector<engine::GameObject*> ground;
            for (const auto& segment : terrain->listShowTerrain)
                for (const char* part : {"Ground", "Track"})
                    if (engine::GameObject* go = segment->FindChild(part)) ground.push_back(go);
            Mask groundMask = PixelsOf(ground, full);
            for (std::size_t i = 0; i < groundMask.size(); ++i) {
                const int y = int(i) / full.width;
                if (y < top - 20 || y > bottom + 20) groundMask[i] = false;
            }
            ASSERT_GT(Count(groundMask), 500);
            for (std::size_t v = 0; v < kVisions.size(); ++v) {
                const Rgb g = Mean(full, groundMask, kVisions[v].m);
                for (int k = 0; k < 3; ++k)
                    groundSum[v][std::size_t(k)] += g[std::size_t(k)];
            }
            ++groundShots;
            engine::Destroy(shown);
            world->Frame(1 / 60.0f);
        }
        for (std::size_t v = 0; v < kVisions.size(); ++v) {
            Rgb ground = groundSum[v];
            for (double& c : ground)
                c /= groundShots;
            double closest = 1e9;
            for (std::size_t a = 0; a < seen.size(); ++a) {
                const Kind& ka = kKinds.at(seen[a].symbol);
                const double dg = DeltaE(seen[a].mean[v], ground);
                closest = std::min(closest, dg);
                EXPECT_GE(dg, kMinDeltaE) << kVisions[v].name << ": the " << ka.name << " against the ground";
                for (std::size_t b = a + 1; b < seen.size(); ++b) {
                    const Kind& kb = kKinds.at(seen[b].symbol);
                    if (std::string(ka.move) == kb.move) continue;
                    const double d = DeltaE(seen[a].mean[v], seen[b].mean[v]);
                    closest = std::min(closest, d);
                    EXPECT_GE(d, kMinDeltaE)
                        << kVisions[v].name << ": the " << ka.name << " against the " << kb.name;
                }
            }
            std::printf("%s, %s: closest pair %.1f; L a b:", look.c_str(), kVisions[v].name, closest);
            for (const Seen& s : seen) {
                const Rgb lab = Lab(s.mean[v]);
                std::printf(" %c %.0f %.0f %.0f,", s.symbol, lab[0], lab[1], lab[2]);
            }
            const Rgb lab = Lab(ground);
            std::printf(" ground %.0f %.0f %.0f\n", lab[0], lab[1], lab[2]);
        }
    }
}
