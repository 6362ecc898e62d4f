// The game's own terrain content: it loads without a complaint, holds what the streaming needs,
// uses every element the format offers, and the pool builds every scene from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include <unistd.h>

#include "content/TerrainContent.h"
#include "content/WorldLookContent.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "world/BarrierController.h"
#include "world/BarrierInformation.h"
#include "world/BonusRoadDown.h"
#include "world/ChangeLightFence.h"
#include "world/CreatePoolTerrains.h"
#include "world/ItemInformation.h"
#include "world/RotateSkyBox.h"
#include "world/SegmentFile.h"
#include "world/SegmentModels.h"
#include "world/TerrainInformation.h"

namespace {

using engine::GameObject;

class TerrainContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        poolObject = world.CreateObject("PoolTerrains");
        pool = poolObject->AddComponent<CreatePoolTerrains>();
        report = content::LoadTerrainContent(*pool);
    }

    engine::World world;
    GameObject* poolObject = nullptr;
    CreatePoolTerrains* pool = nullptr;
    content::TerrainContentReport report;
};

TEST_F(TerrainContentTest, LoadsCleanlyWithEnoughScenesAndSegments) {
    for (const auto& e : report.errors)
        ADD_FAILURE() << e;
    for (const auto& w : report.warnings)
        ADD_FAILURE() << w;
    EXPECT_GE(report.templates, 60);
    EXPECT_EQ(int(pool->listTypeTerrain.size()), report.templates);

    ASSERT_GE(report.normalScenes.size(), 5u);
    EXPECT_EQ(report.normalScenes[0], 0);  // where a run that ended on the bonus road resumes
    ASSERT_GE(report.bonusScenes.size(), 1u);
    std::set<std::string> looks;
    for (int s : report.normalScenes) {
        const auto& codes = pool->listSceneTerrain[std::size_t(s)].listTerrain;
        EXPECT_GE(codes.size(), 15u) << "scene " << s;
        // Each scene keeps to one look: its segments' codes share the first letter.
        for (const auto& c : codes)
            EXPECT_EQ(c[0], codes[0][0]) << "scene " << s;
        looks.insert(codes[0].substr(0, 1));
    }
    EXPECT_EQ(looks.size(), report.normalScenes.size());
}

// What keeps a long run from repeating itself: every ordinary scene has its own look, segments
// that may give way to others, the balloon that flies to another scene, the road to the bonus
// road, a tunnel, and floating coins for a flight.
TEST_F(TerrainContentTest, EveryOrdinarySceneVariesAndLeadsElsewhere) {
    std::map<std::string, GameObject*> byCode;
    for (const auto& t : pool->listTypeTerrain)
        byCode[t->GetComponent<TerrainInformation>()->codeTerrain] = t.get();
    std::set<std::string> looks;
    for (int s : report.normalScenes) {
        SCOPED_TRACE("scene " + std::to_string(s));
        looks.insert(report.sceneLooks[std::size_t(s)]);
        const auto& codes = pool->listSceneTerrain[std::size_t(s)].listTerrain;
        std::set<TypeItems> kinds;
        bool varies = false, tunnel = false, floating = false;
        for (const std::string& code : codes) {
            GameObject* t = byCode.at(code);
            auto* info = t->GetComponent<TerrainInformation>();
            if (info->percentRan > 0)
                for (const std::string& alt : info->listTerrainRan)
                    varies = varies || std::count(codes.begin(), codes.end(), alt) > 0;
            tunnel = tunnel || t->FindChild("Roof");
            std::vector<ItemInformation*> is;
            t->GetComponentsInChildren(is, true);
            for (auto* i : is) {
                kinds.insert(i->typeItem);
                floating = floating || i->heightItem;
            }
        }
        EXPECT_TRUE(varies) << "no segment of the scene may give way to another";
        EXPECT_TRUE(tunnel);
        EXPECT_TRUE(floating);
        for (TypeItems k : {TypeItems::balloon, TypeItems::roadBonus, TypeItems::key, TypeItems::magnet,
                            TypeItems::trampoline, TypeItems::mysteryBox})
            EXPECT_TRUE(kinds.count(k)) << "no " << NameOf(k);
    }
    EXPECT_EQ(looks.size(), report.normalScenes.size()) << "two ordinary scenes share a look";
}

// Every kind of pickup, barrier, wall, tile and marker the format offers occurs somewhere.
TEST_F(TerrainContentTest, EveryElementOccurs) {
    std::set<TypeItems> items;
    std::set<TypeBarrier> barrierTypes;
    std::set<TypeFalling> fallings;
    bool wallLeft = false, wallRight = false, skis = false, moving = false, horn = false, tiles = false;
    bool floating = false, gate = false, roadAlt = false, pickupAlt = false, groupAlt = false,
         gapInLane = false;
    bool chance = false, menuNo = false, ran = false;
    for (const auto& t : pool->listTypeTerrain) {
        auto* info = t->GetComponent<TerrainInformation>();
        menuNo = menuNo || !info->supportMenu;
        ran = ran || (!info->listTerrainRan.empty() && info->percentRan > 0);
        std::vector<ItemInformation*> is;
        t->GetComponentsInChildren(is, true);
        for (auto* i : is) {
            items.insert(i->typeItem);
            floating = floating || i->heightItem;
            gate = gate || (i->typeItem == TypeItems::nextGate && i->pointFllow);
            chance = chance || i->percentShow < 100;
            pickupAlt = pickupAlt || i->objectOther;
        }
        std::vector<BarrierInformation*> bs;
        t->GetComponentsInChildren(bs, true);
        for (auto* b : bs) {
            barrierTypes.insert(b->typeBarrier);
            fallings.insert(b->typeFalling);
            wallLeft = wallLeft || b->isWallLeft;
            wallRight = wallRight || b->isWallRight;
            skis = skis || (b->supportSkis && !b->isWallLeft && !b->isWallRight);
        }
        std::vector<BarrierController*> cs;
        t->GetComponentsInChildren(cs, true);
        for (auto* c : cs) {
            moving = moving || (c->speedMove < 0 && c->listLights);
            horn = horn || c->audioHorn;
            if (GameObject* other = c->objectOther.get()) {
                roadAlt = roadAlt || other->GetComponent<BarrierController>();
                groupAlt = groupAlt || (!other->GetComponent<BarrierController>() &&
                                        !other->GetComponent<ItemInformation>());
            }
        }
        std::vector<BonusRoadDown*> ds;
        t->GetComponentsInChildren(ds, true);
        tiles = tiles || !ds.empty();
        gapInLane = gapInLane || t->FindChild("Ground")->transform().childCount() > 3;
    }
    for (int k = 0; k <= int(TypeItems::endTunner); ++k)
        EXPECT_TRUE(items.count(TypeItems(k))) << "no pickup of kind " << NameOf(TypeItems(k));
    for (int k = 0; k <= int(TypeBarrier::slowSpeed); ++k)
        EXPECT_TRUE(barrierTypes.count(TypeBarrier(k))) << k;
    for (int k = 0; k <= int(TypeFalling::policeCatch); ++k)
        EXPECT_TRUE(fallings.count(TypeFalling(k))) << k;
    EXPECT_TRUE(wallLeft && wallRight);
    EXPECT_TRUE(skis);
    EXPECT_TRUE(moving && horn);
    EXPECT_TRUE(tiles);
    EXPECT_TRUE(floating);
    EXPECT_TRUE(gate);
    EXPECT_TRUE(roadAlt && pickupAlt && groupAlt);
    EXPECT_TRUE(gapInLane);
    EXPECT_TRUE(chance && menuNo && ran);
}

// The roadside's moving parts: traffic lights along the city's roads (red, green and yellow) and
// the night's (red and green only), wind pumps spinning in the desert; all of them in the
// dressing that the low effects level hides.
TEST_F(TerrainContentTest, TheRoadsideHasTrafficLightsAndSpinningDecorations) {
    std::map<char, int> lights, yellow, spinning;
    for (const auto& t : pool->listTypeTerrain) {
        const char look = t->GetComponent<TerrainInformation>()->codeTerrain[0];
        std::vector<ChangeLightFence*> ls;
        t->GetComponentsInChildren(ls, true);
        for (auto* l : ls) {
            ++lights[look];
            yellow[look] += l->lightYellow != nullptr;
            EXPECT_TRUE(l->lightRed && l->lightGreen);
            ASSERT_TRUE(l->myMesh);
            EXPECT_EQ(l->myMesh->material, l->lightRed) << "every light starts red";
            EXPECT_EQ(l->timeChange, (engine::Vec2{5, 10}));
        }
        std::vector<RotateQuads*> qs;
        t->GetComponentsInChildren(qs, true);
        spinning[look] += int(qs.size());
        // All of it stands in the roadside dressing.
        const GameObject* side = t->GetComponent<TerrainInformation>()->objectTwoSide.get();
        for (auto* l : ls)
            EXPECT_TRUE(side && l->gameObject().parent() == side);
        for (auto* q : qs)
            EXPECT_TRUE(side && q->gameObject().parent()->parent() == side);
    }
    int total = 0, withYellow = 0, turning = 0;
    for (auto [look, n] : lights) {
        total += n;
        withYellow += yellow[look];
        EXPECT_TRUE(yellow[look] == 0 || yellow[look] == n)
            << "look " << look << ": one kind of light a look";
    }
    for (auto [look, n] : spinning)
        turning += n;
    EXPECT_GE(total, 20);
    EXPECT_GT(withYellow, 0);
    EXPECT_LT(withYellow, total) << "some lights have no yellow";
    EXPECT_GE(turning, 5);
}

// The loading screen's part: the pool makes one instance per fixed step, and position p of a
// scene's instances is the segment at position p of its sequence.
TEST_F(TerrainContentTest, ThePoolBuildsEverySceneInSequenceOrder) {
    ASSERT_TRUE(report.errors.empty());
    pool->CallStart();
    int frames = 0;
    while (pool->GetPercent() < 1.0f && frames < 10000) {
        world.Frame(engine::Time::fixedDeltaTime);
        ++frames;
    }
    ASSERT_EQ(pool->GetPercent(), 1.0f);
    EXPECT_EQ(frames, pool->totalObject);
    ASSERT_EQ(pool->listUseTerrain.size(), pool->listSceneTerrain.size());
    for (std::size_t s = 0; s < pool->listSceneTerrain.size(); ++s) {
        const auto& codes = pool->listSceneTerrain[s].listTerrain;
        const auto& made = pool->listUseTerrain[s].listTerrain;
        ASSERT_EQ(made.size(), codes.size()) << "scene " << s;
        for (std::size_t p = 0; p < codes.size(); ++p) {
            ASSERT_TRUE(made[p]) << "scene " << s << " position " << p;
            EXPECT_EQ(made[p]->GetComponent<TerrainInformation>()->codeTerrain, codes[p])
                << "scene " << s << " position " << p;
            EXPECT_FALSE(made[p]->activeSelf());
            EXPECT_EQ(made[p]->parent(), poolObject);
        }
    }
}

// A broken file among good ones costs only what is in it, and says where.
TEST(TerrainContentFolderTest, ABrokenFileLosesOnlyItsOwnSegments) {
    engine::World world;
    const auto dir = std::filesystem::temp_directory_path() / ("kd-terrain-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "a.seg") << "segment A\n rows\n . c .\n end\nsegment B\n rows\n . ? .\n end\n";
    std::ofstream(dir / "b.seg") << "scene 0 city normal\n A A\nend\nscene 1 city normal\n A B\nend\n";
    auto* pool = world.CreateObject("Pool")->AddComponent<CreatePoolTerrains>();
    auto report = content::LoadTerrainContent(*pool, dir);
    std::filesystem::remove_all(dir);

    ASSERT_EQ(report.errors.size(), 2u);
    EXPECT_NE(report.errors[0].find("a.seg:7:"), std::string::npos) << report.errors[0];
    EXPECT_NE(report.errors[1].find("'B'"), std::string::npos) << report.errors[1];
    EXPECT_EQ(report.templates, 1);
    EXPECT_EQ(report.normalScenes, std::vector<int>{0});

    auto empty = content::LoadTerrainContent(*pool, dir);  // the folder is gone now
    ASSERT_EQ(empty.errors.size(), 1u);
    EXPECT_NE(empty.errors[0].find("KD_TERRAIN_DIR"), std::string::npos);
}

// The shipped segments are found whatever folder the game was started from.
TEST(TerrainContentFolderTest, TheShippedSegmentsAreFoundFromAnyFolder) {
    const char* set = std::getenv("KD_TERRAIN_DIR");
    const std::string saved = set ? set : "";
    ::unsetenv("KD_TERRAIN_DIR");
    const std::filesystem::path started = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    engine::World world;
    auto* pool = world.CreateObject("Pool")->AddComponent<CreatePoolTerrains>();
    const auto report = content::LoadTerrainContent(*pool);
    std::filesystem::current_path(started);
    if (set) ::setenv("KD_TERRAIN_DIR", saved.c_str(), 1);

    EXPECT_TRUE(report.errors.empty()) << report.errors.front();
    EXPECT_GE(report.templates, 60);
}

// Under the horizon the dome draws nothing: the camera's clear colour is the sky there, so at
// the horizon, where the two meet, the dome must have the look's sky colour, which SceneLook
// clears to and fogs with.
TEST(SkyDome, ItStartsAtTheHorizonInTheColourTheCameraClearsTo) {
    for (const char* look : {"city", "harbour", "desert", "night", "snow", "bonus"}) {
        SCOPED_TRACE(look);
        const render::MeshData dome = content::SkyDomeMesh(look);
        const engine::Color sky = segments::SegmentModels::Sky(look).sky;
        int atHorizon = 0;
        for (std::size_t i = 0; i < dome.positions.size(); ++i) {
            ASSERT_GE(dome.positions[i].y, 0.0f);
            if (dome.positions[i].y > 1e-3f) continue;
            ++atHorizon;
            const engine::Color c = dome.colors[i];
            EXPECT_NEAR(c.r, sky.r, 1e-6f);
            EXPECT_NEAR(c.g, sky.g, 1e-6f);
            EXPECT_NEAR(c.b, sky.b, 1e-6f);
        }
        EXPECT_GT(atHorizon, 8) << "the dome reaches down to the horizon all round";
    }
}

}  // namespace
