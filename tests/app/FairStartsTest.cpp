// A run and a revival never open with a crash the player cannot avoid: from every resume point
// of every ordinary scene, with different seeds and no input at all, the hero is still running
// two seconds into the run, and again two seconds after each revival. And the camera's move from
// the menu view to the run view, from each of those resume points, passes through no scenery.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ConsoleSession.h"
#include "app/GameHost.h"
#include "app/SceneQueries.h"
#include "core/Modules.h"
#include "hero/HeroController.h"
#include "pages/PageMainGame.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/SceneComponents.h"
#include "world/CreatePoolTerrains.h"
#include "world/TerrainController.h"
#include "world/TerrainInformation.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kFairFrames = 120;  // two seconds of play

struct ResumePoint {
    int scene, segment;
    float length;  // of the segment the run resumes on
};

class FairStarts : public ::testing::Test {
protected:
    void SetUp() override {
        app::Options options;
        options.headless = true;
        options.dataDir = data.str();
        options.seed = 9;
        host = std::make_unique<app::GameHost>(options);
        std::string error;
        ASSERT_TRUE(host->Boot(error)) << error;
        Frames(7 * 60);  // the loading scene builds the pools, then the menu settles
        ASSERT_TRUE(PageMainGame::Current());
        Modules::gameGuide = "NO";
    }
    void TearDown() override { host.reset(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            host->Step(kFrame);
    }

    // Every place a run can resume: the segments of the ordinary scenes that may stand under
    // the hero on the menu.
    static std::vector<ResumePoint> ResumePoints() {
        std::vector<ResumePoint> points;
        PageMainGame* page = PageMainGame::Current();
        auto* terrain = page ? page->gameObject().GetComponent<TerrainController>() : nullptr;
        engine::GameObject* poolObject = Modules::poolTerrains.get();
        auto* pool = poolObject ? poolObject->GetComponent<CreatePoolTerrains>() : nullptr;
        if (!terrain || !pool) return points;
        for (int scene : terrain->listIndexScenesNormal) {
            if (scene < 0 || scene >= int(pool->listUseTerrain.size())) continue;
            const auto& segments = pool->listUseTerrain[std::size_t(scene)].listTerrain;
            for (int i = 0; i < int(segments.size()); ++i)
                if (engine::GameObject* segment = segments[std::size_t(i)].get())
                    if (auto* info = segment->GetComponent<TerrainInformation>(); info && info->supportMenu)
                        points.push_back({scene, i, info->lengthTerrain});
        }
        return points;
    }

    // Back on the menu with the world laid out from this resume point.
    void MenuAt(const ResumePoint& at, float z, std::uint64_t seed) {
        Modules::indexTypeTerrain = at.scene;
        Modules::indexRunTerrain = at.segment;
        Modules::pointRunTerrain = z;
        Modules::pointHeroTerrain = 0;
        Modules::listCodeTerrain.clear();
        engine::Random::InitState(seed);
        PageMainGame::Current()->ResetGame();
        Frames(30);
    }

    // Taps play and waits for the run proper (after the swoop and the start pose).
    bool Play() {
        PageMainGame::Current()->ClickPlayGame(true);
        for (int i = 0; i < 10 * 60 && Modules::statusGame != StatusGame::play; ++i)
            Frames(1);
        return Modules::statusGame == StatusGame::play;
    }

    // How many frames of the next two seconds pass without a crash (taking off from a ramp or
    // entering the bonus road on the way is no crash).
    int FramesRunning() {
        for (int i = 0; i < kFairFrames; ++i) {
            Frames(1);
            if (Modules::statusGame == StatusGame::over || Modules::statusGame == StatusGame::stop) return i;
        }
        return kFairFrames;
    }

    static std::string Where() {
        const HeroController* hero = HeroController::Main();
        if (!hero) return "no hero";
        const engine::Vec3 at = hero->transform().position();
        return "hero at x=" + std::to_string(at.x) + " y=" + std::to_string(at.y) +
               " status=" + std::to_string(int(hero->statusHero)) +
               " game=" + std::to_string(int(Modules::statusGame));
    }

    TempDataDir data;
    std::unique_ptr<app::GameHost> host;
};

TEST_F(FairStarts, FromEveryResumePointTheHeroOutlivesTheFirstTwoSecondsWithoutInput) {
    const std::vector<ResumePoint> points = ResumePoints();
    ASSERT_GE(points.size(), 50u) << "the scenes offer fewer resume points than expected";
    int starts = 0;
    // Each resume point at the start of its segment, and where a run that ended mid-segment
    // keeps it (a quarter either way), each with a seed of its own.
    for (std::size_t i = 0; i < points.size(); ++i) {
        const ResumePoint& at = points[i];
        const float offsets[] = {0.0f, 0.25f, -0.25f};
        const float z = offsets[i % 3] * at.length;
        SCOPED_TRACE("scene " + std::to_string(at.scene) + " segment " + std::to_string(at.segment) +
                     " at z=" + std::to_string(z) + " seed " + std::to_string(100 + i));
        MenuAt(at, z, 100 + i);
        ASSERT_TRUE(Play()) << "the run never began";
        EXPECT_EQ(FramesRunning(), kFairFrames) << Where();
        ++starts;
    }
    EXPECT_GE(starts, 100);
}

TEST_F(FairStarts, EachRevivalLeavesTheHeroTwoSecondsOfRoadWithoutInput) {
    Modules::totalKey = 1000;
    for (std::uint64_t seed : {3u, 17u, 42u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::vector<ResumePoint> points = ResumePoints();
        ASSERT_FALSE(points.empty());
        MenuAt(points[seed % points.size()], 0, seed);
        ASSERT_TRUE(Play());
        for (int revival = 0; revival < 3; ++revival) {
            SCOPED_TRACE("revival " + std::to_string(revival + 1));
            // Left alone the hero crashes sooner or later; the save-me offer follows.
            for (int i = 0; i < 90 * 60 && Modules::statusGame == StatusGame::play; ++i)
                Frames(1);
            ASSERT_EQ(Modules::statusGame, StatusGame::over) << "no crash in a minute and a half";
            // The offer opens once the crash has played.
            std::string error;
            bool clicked = false;
            for (int i = 0; i < 5 * 60 && !clicked; ++i) {
                Frames(1);
                clicked = app::ClickButtonNamed("ButtonSaveMeClick", error);
            }
            ASSERT_TRUE(clicked) << error << "; " << Where();
            for (int i = 0; i < 10 * 60 && Modules::statusGame != StatusGame::play; ++i)
                Frames(1);
            ASSERT_EQ(Modules::statusGame, StatusGame::play) << "the revival never resumed the run";
            EXPECT_EQ(FramesRunning(), kFairFrames) << Where();
        }
    }
}

// The camera, as a ball as wide as its near plane, in a box of a mesh seen in the world: the
// eight corners of the mesh's bounds placed by the object's transform.
bool Inside(engine::Vec3 p, const engine::GameObject& object, const render::MeshAssetPtr& mesh,
            float radius) {
    const render::MeshBounds b = mesh->data.Bounds();
    const engine::Mat4 toWorld = object.transform().LocalToWorld();
    engine::Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (int i = 0; i < 8; ++i) {
        const engine::Vec3 c = toWorld.TransformPoint(
            {i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y, i & 4 ? b.max.z : b.min.z});
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z)};
    }
    return p.x > lo.x - radius && p.x < hi.x + radius && p.y > lo.y - radius && p.y < hi.y + radius &&
           p.z > lo.z - radius && p.z < hi.z + radius;
}

void WalkShown(engine::GameObject& object, const std::function<void(engine::GameObject&)>& visit) {
    if (!object.activeInHierarchy()) return;
    // A tunnel's inside (ribs, lamps and the hill faces around its mouths) is one mesh, open
    // along the track: its box holds the whole tunnel, so only its solid ceiling counts.
    if (object.name == "TunnelInside") return;
    visit(object);
    for (engine::GameObject* child : object.transform().children())
        WalkShown(*child, visit);
}

TEST_F(FairStarts, TheTapToPlayMoveOfTheCameraPassesThroughNoScenery) {
    const std::vector<ResumePoint> points = ResumePoints();
    ASSERT_FALSE(points.empty());
    PageMainGame* page = PageMainGame::Current();
    engine::GameObject& camera = page->gameObject();
    auto* animator = camera.GetComponent<engine::Animator>();
    auto* terrain = camera.GetComponent<TerrainController>();
    ASSERT_TRUE(animator && terrain);
    const float radius = 0.3f;  // the camera's near plane
    std::vector<physics::Collider*> hits;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const ResumePoint& at = points[i];
        const float offsets[] = {0.0f, 0.25f, -0.25f};
        const float z = offsets[i % 3] * at.length;
        SCOPED_TRACE("scene " + std::to_string(at.scene) + " segment " + std::to_string(at.segment) +
                     " at z=" + std::to_string(z));
        MenuAt(at, z, 300 + i);
        page->ClickPlayGame(true);
        std::set<std::string> met;
        int samples = 0;
        // From the tap until the follow takes over, a sample a frame.
        for (int f = 0; f < 5 * 60 && !animator->IsInState("CameraMenuRun"); ++f) {
            Frames(1);
            const engine::Vec3 p = camera.transform().position();
            ++samples;
            physics::PhysicsWorld::Current().OverlapSphere(p, radius, hits, physics::kAllLayers,
                                                           physics::QueryTriggers::ignore);
            for (physics::Collider* c : hits)
                met.insert("collider of '" + c->gameObject().name + "'");
            // What is drawn around the track: the segments shown, the hero, the chaser and its car.
            std::vector<engine::GameObject*> scenery;
            for (const auto& segment : terrain->listShowTerrain)
                if (segment) scenery.push_back(segment.get());
            for (const engine::Ref<engine::GameObject>& r :
                 {Modules::mainCharacter, page->createEnemyLeft, page->carPolice})
                if (r) scenery.push_back(r.get());
            for (engine::GameObject* root : scenery)
                WalkShown(*root, [&](engine::GameObject& object) {
                    if (auto* r = object.GetComponent<render::MeshRenderer>(); r && r->mesh && r->enabled())
                        if (Inside(p, object, r->mesh, radius)) met.insert("model of '" + object.name + "'");
                });
        }
        EXPECT_GT(samples, 20) << "the move was not seen";
        EXPECT_TRUE(met.empty()) << "the camera went through:\n  " << [&] {
            std::string all;
            for (const std::string& m : met)
                all += m + "\n  ";
            return all;
        }();
        // Back to the menu for the next point: the run that began is not played.
        for (int f = 0; f < 10 * 60 && Modules::statusGame != StatusGame::play; ++f)
            Frames(1);
    }
}

}  // namespace
