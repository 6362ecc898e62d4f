// The loading screen's timeline over a real pool, the program-start counter, and the binding of
// the shared resources before the main page's first frame.
#include <gtest/gtest.h>

#include "ModulesTestSupport.h"
#include "core/ListCharacterUse.h"
#include "core/ListResourcesGame.h"
#include "core/LoadController.h"
#include "core/LoadDataGame.h"
#include "core/TextLoading.h"
#include "localization/AllLanguages.h"
#include "platform/engine/Time.h"
#include "platform/ui/Graphic.h"
#include "world/CreatePoolTerrains.h"

using namespace engine;

namespace {
// Counts builds of the main scene through the builder each test registers. It is a process-wide
// variable, so a test that uses it sets it back to 0 first.
int g_mainBuilt = 0;

struct Pool {
    CreatePoolTerrains* pool;
    LoadController* loader;
    ui::Image* bar;
};

// Puts the pool, the bar and the loader into the world. The scene list alternates the two codes,
// A01 at even places and B01 at odd ones, so which segment a child came from can be told from its
// index. With 0 segments there is still one scene, but its list is empty.
Pool BuildLoading(World& world, int segments) {
    GameObject* segment = world.CreateTemplate("SegmentA");
    segment->AddComponent<TerrainInformation>()->codeTerrain = "A01";
    GameObject* other = world.CreateTemplate("SegmentB");
    other->AddComponent<TerrainInformation>()->codeTerrain = "B01";
    Pool p;
    GameObject* poolObject = CreateObject("PoolTerrains");
    p.pool = poolObject->AddComponent<CreatePoolTerrains>();
    p.pool->listTypeTerrain = {segment, other};
    ListCodeTerrain scene;
    for (int i = 0; i < segments; ++i)
        scene.listTerrain.push_back(i % 2 ? "B01" : "A01");
    p.pool->listSceneTerrain = {scene};
    GameObject* barObject = CreateObject("Bar");
    p.bar = barObject->AddComponent<ui::Image>();
    p.bar->fillAmount = 0;
    p.loader = CreateObject("LoadController")->AddComponent<LoadController>();
    p.loader->poolTerrains = poolObject;
    p.loader->imgProgress = p.bar;
    // Red to green, with no shared channel, so a bar that stopped short of the end colour would
    // fail the exact comparison made when it is full.
    p.loader->colorStart = {1, 0, 0, 1};
    p.loader->colorEnd = {0, 1, 0, 1};
    return p;
}
}  // namespace

class StartUp : public ModulesTest {};

TEST_F(StartUp, TheBarFollowsThePoolAndTheMainSceneFollowsItsEnd) {
    World::RegisterScene("MainGame", [] { ++g_mainBuilt; });
    g_mainBuilt = 0;
    Pool p = BuildLoading(world, 50);
    // Nothing is made during the first second.
    for (int i = 0; i < 59; ++i)
        world.Frame(1 / 60.f);
    // 59 frames of 1/60 s come to about 0.98 s, just short of the one-second wait.
    EXPECT_FALSE(p.pool->mesStart);
    EXPECT_FLOAT_EQ(p.bar->fillAmount, 0);
    // One segment per fixed step: 50 segments take a second.
    float last = 0;
    // A negative value means the bar has not been full yet. The first full frame stores its time
    // here, and later frames leave it alone.
    double fullAt = -1;
    for (int i = 0; i < 120 && g_mainBuilt == 0; ++i) {
        world.Frame(1 / 60.f);
        EXPECT_GE(p.bar->fillAmount, last);
        last = p.bar->fillAmount;
        if (fullAt < 0 && last >= 1) {
            fullAt = Time::time;
            EXPECT_EQ(p.pool->runTime, 50);  // full only once the last segment exists
            EXPECT_EQ(p.bar->color, (Color{0, 1, 0, 1}));
        }
    }
    // One second of waiting plus 50 fixed steps of 0.02 s gives 2.0 s. The bar is seen full in a
    // frame after that, hence the narrow window above it.
    ASSERT_GT(fullAt, 2.0);
    ASSERT_LT(fullAt, 2.1);
    // The loop has run to at most 179 frames, about 2.98 s, while the scene is not due before
    // about 3.2 s.
    EXPECT_EQ(g_mainBuilt, 0);
    // The limit of 5 s ends the loop if the scene never comes, so a failure shows up in the checks
    // and not as a hang.
    while (g_mainBuilt == 0 && Time::time < 5)
        world.Frame(1 / 60.f);
    // Both times are only seen at frame ends, so the allowance is one and a half frames, 0.025 s.
    EXPECT_NEAR(Time::time - fullAt, 1.2, 1.5 / 60);  // the main scene 1.2 s after the bar is full
    ASSERT_EQ(p.pool->listUseTerrain.size(), 1u);
    EXPECT_EQ(p.pool->listUseTerrain[0].listTerrain.size(), 50u);
    // The pool survived the scene change with its instances, all hidden.
    GameObject* survivor = GameObject::Find("PoolTerrains");
    ASSERT_NE(survivor, nullptr);
    EXPECT_EQ(survivor->transform().childCount(), 50);
    EXPECT_FALSE(survivor->transform().GetChild(7)->activeSelf());
    // Index 7 is odd, so the instance must be a B01: the pool was filled in the order of the scene
    // list.
    EXPECT_EQ(survivor->transform().GetChild(7)->GetComponent<TerrainInformation>()->codeTerrain, "B01");
}

TEST_F(StartUp, AnEmptyPoolIsCompleteAndTheSceneChangeNeedsNoAdvertising) {
    World::RegisterScene("MainGame", [] { ++g_mainBuilt; });
    g_mainBuilt = 0;
    BuildLoading(world, 0);
    while (g_mainBuilt == 0 && Time::time < 5)
        world.Frame(1 / 60.f);
    EXPECT_EQ(g_mainBuilt, 1);
    // The one-second wait, a single fixed step to find the empty pool complete, then the 1.2 s
    // pause: 2.22 s, give or take two frames.
    EXPECT_NEAR(Time::time, 1.0 + 0.02 + 1.2, 2.0 / 60);
}

TEST_F(StartUp, TheProgramStartCounterStartsTheClocksOnceAndStopsAt1000) {
    auto* load = CreateObject("LoadDataGame")->AddComponent<LoadDataGame>();
    (void)load;
    // No frame runs between adding the component and this check, so the counting has to happen as
    // the component is added.
    EXPECT_EQ(Modules::totalUseGame, 1);
    EXPECT_EQ(settings.GetInt("SaveTotalUseGame"), 1);
    EXPECT_EQ(settings.GetInt("GetSkisYear"), 2026);
    EXPECT_EQ(settings.GetInt("GetKeyMinute"), 30);
    // A minute other than the 30 stored above makes a second start of the clocks visible, and a
    // saved count of 999 puts the next start exactly on the limit.
    settings.SetInt("GetKeyMinute", 1);
    settings.SetInt("SaveTotalUseGame", 999);
    CreateObject("LoadDataGame")->AddComponent<LoadDataGame>();
    EXPECT_EQ(Modules::totalUseGame, 1000);
    EXPECT_EQ(settings.GetInt("GetKeyMinute"), 1);  // not restarted on a later start
    CreateObject("LoadDataGame")->AddComponent<LoadDataGame>();
    EXPECT_EQ(Modules::totalUseGame, 1000);
}

TEST_F(StartUp, ResourcesAndCataloguesAreBoundBeforeTheFirstFrame) {
    GameObject* holder = CreateObject("ListResources");
    auto* list = holder->AddComponent<ListResourcesGame>();
    auto* label = CreateObject("Wait")->AddComponent<ui::Label>();
    list->textWaitAMoment = label;
    // Null fonts are enough here, since only the number of entries that reaches AllLanguages is
    // checked.
    list->listFontLangB = std::vector<const text::Font*>(11, nullptr);
    list->audioButton = nullptr;
    GameObject* heroTemplate = world.CreateTemplate("Hero001");
    auto* catalogue = CreateObject("ListCharacterUse")->AddComponent<ListCharacterUse>();
    catalogue->listHeroUse = {heroTemplate};
    Modules::indexLanguage = 1;
    // Set to the opposite of the expected value, so the 0 read after the frame must have been
    // written by the game.
    engine::Time::vSyncCount = 1;
    // The catalogue is already filled in, yet the shared list stays empty until a frame runs: the
    // binding belongs to that frame.
    EXPECT_TRUE(Modules::listHeroUse.empty());
    world.Frame(1 / 60.f);
    // The game paces itself at 60 frames a second with vertical sync off.
    EXPECT_EQ(engine::Time::targetFrameRate, 60);
    EXPECT_EQ(engine::Time::vSyncCount, 0);
    ASSERT_EQ(Modules::listHeroUse.size(), 1u);
    EXPECT_EQ(Modules::listHeroUse[0].get(), heroTemplate);
    EXPECT_EQ(label->text, AllLanguages::menuWaitMoment[1]);
    EXPECT_EQ(AllLanguages::listFontLangB.size(), 11u);
    EXPECT_TRUE(catalogue->gameObject().survivesSceneLoad());
}

TEST_F(StartUp, TheLoadingLabelCountsItsDots) {
    auto* label = CreateObject("Text")->AddComponent<ui::Label>();
    auto* dots = CreateObject("Dots")->AddComponent<TextLoading>();
    dots->textLoading = label;
    dots->CallStart();
    std::vector<std::string> seen;
    for (int i = 0; i < 60 * 5; ++i) {
        world.Frame(1 / 60.f);
        // Only changes of text are kept, so 300 frames shrink to the sequence of labels. The empty
        // text the label starts with is its first entry.
        if (seen.empty() || seen.back() != label->text) seen.push_back(label->text);
    }
    // The cycle has four texts: one, two and three dots, then none, after which it begins again
    // with one.
    EXPECT_EQ(seen,
              (std::vector<std::string>{"", "Loading.", "Loading..", "Loading...", "Loading", "Loading."}));
}
