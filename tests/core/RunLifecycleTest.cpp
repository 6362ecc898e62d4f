// The run lifecycle: save-me and its key costs, the clearing around a revived hero, the end of
// a run and the page that follows, the first-game-over bonus, the resume point, and the small
// helpers of the run code. Later features are played by stand-ins that record their calls.
#include <climits>
#include <string>
#include <vector>

#include "core/ModulesTestSupport.h"
#include "hero/EnemyController.h"
#include "hero/HeroController.h"
#include "online/LoadListEnemy.h"
#include "online/PageAchievement.h"
#include "pages/PageHighScore.h"
#include "pages/PageMainGame.h"
#include "platform/engine/Animator.h"
#include "platform/ui/Graphic.h"
#include "shop/ButtonItemBuy.h"
#include "shop/PageOpenMysteryBox.h"
#include "world/BarrierController.h"
#include "world/BarrierInformation.h"
#include "world/HighItemsController.h"
#include "world/ItemInformation.h"
#include "world/TerrainController.h"

using engine::GameObject;

namespace {

std::vector<std::string> calls;

// Records the call and the game status at that moment.
void Note(const std::string& what) {
    // An entry looks like "hero.ReStart@play". With the status in it, comparing the log also
    // proves whether a call came before or after the status changed.
    calls.push_back(what + "@" + std::string(NameOf(Modules::statusGame)));
}

class FakeHero : public engine::BehaviourT<FakeHero, HeroController> {
public:
    void ResetItemUse() override { Note("hero.ResetItemUse"); }
    void ReStart() override { Note("hero.ReStart"); }
};
class FakeChaser : public engine::BehaviourT<FakeChaser, EnemyController> {
public:
    // The argument is left out of the log, so the tests do not check which value the chaser is
    // restarted with.
    void ReStart(bool) override { Note("chaser.ReStart"); }
};
class FakeBarrier : public engine::BehaviourT<FakeBarrier, BarrierController> {
public:
    // The object's name goes into the entry so that a test can tell which of several barriers was
    // reset.
    void ResetBarrier() override { Note("barrier.Reset " + gameObject().name); }
};
class FakeItem : public engine::BehaviourT<FakeItem, ItemInformation> {
public:
    void ResetItem() override { Note("item.Reset " + gameObject().name); }
};
class FakeTerrain : public engine::BehaviourT<FakeTerrain, TerrainController> {
public:
    // The point carries four values at once: x is the terrain type, y the segment index, z the run
    // point and w the hero point, as the resume test below reads them back from Modules.
    engine::Vec4 point;
    std::string codes;
    // The codes come back through the listCodeTerrain member and not through the result, so a
    // caller has to make this call before it reads them.
    engine::Vec4 GetPointRunTerrain() override {
        listCodeTerrain = codes;
        return point;
    }
};
class FakeRivals : public engine::BehaviourT<FakeRivals, LoadListEnemy> {
public:
    void CallStart() override { Note("rivals.CallStart"); }
};
class FakePickups : public engine::BehaviourT<FakePickups, HighItemsController> {
public:
    void ResetAllItems() override { Note("pickups.ResetAllItems"); }
};
template <class Page>
class FakePage : public engine::BehaviourT<FakePage<Page>, Page> {
public:
    // The page behaviour sits on a child that is called "MainCamera" under each root, so the
    // parent's name is what tells the pages apart. The "this->" is needed because the base class
    // depends on the template parameter.
    void CallStart() override { Note("page.CallStart " + this->gameObject().parent()->name); }
};

class RunLifecycle : public ModulesTest {
protected:
    // The base set-up comes first, as it puts Modules back to its start values and installs the
    // settings store and the device the tests save through.
    void SetUp() override {
        ModulesTest::SetUp();
        calls.clear();
    }

    // The main page's camera, which carries the page and the terrain.
    GameObject* MakeMainCamera() {
        GameObject* root = engine::CreateObject("ContainMainGame");
        GameObject* camera = engine::CreateObject("CamMain", root);
        // The tag is what MainCamera() goes by. The object's own name is CamMain, so a lookup by
        // name would not find it.
        camera->tag = "MainCamera";
        Modules::containMainGame = root;
        return camera;
    }

    // A page root with its "MainCamera" child carrying the page behaviour.
    template <class Page>
    GameObject* MakePageRoot(const char* name, engine::Ref<GameObject>& field) {
        GameObject* root = engine::CreateObject(name);
        // The root starts hidden, so a page that is active after a game over was opened by it.
        root->SetActive(false);
        engine::CreateObject("MainCamera", root)->AddComponent<FakePage<Page>>();
        field = root;
        return root;
    }
};

TEST_F(RunLifecycle, SaveMeCostsDoubleWithinARunAndOneKeyAgainInTheNext) {
    Modules::totalKey = 100;
    // The costs are 1, 2 and 4 keys, which takes 100 to 99, 97 and 93; the fourth would cost 8.
    const std::vector<int> expectedKeys{99, 97, 93};
    for (int keys : expectedKeys) {
        ASSERT_TRUE(Modules::HandleReborn());
        EXPECT_EQ(Modules::totalKey, keys);
    }
    EXPECT_EQ(Saved("SaveKey"), "93");
    EXPECT_EQ(Modules::KeyCostSaveMe(), 8);

    // ResetGame puts the number of revivals back to 0 but leaves the keys, so the next save-me
    // costs 1 again and takes 93 to 92.
    Modules::ResetGame();
    EXPECT_EQ(Modules::KeyCostSaveMe(), 1);
    ASSERT_TRUE(Modules::HandleReborn());
    EXPECT_EQ(Modules::totalKey, 92);
}

TEST_F(RunLifecycle, ThreeKeysPayForTwoRevivalsAndTheThirdChangesNothing) {
    // Three keys are exactly 1 + 2, so the second revival must be allowed to spend the last key.
    // The third would cost 4.
    Modules::totalKey = 3;
    EXPECT_TRUE(Modules::HandleReborn());
    EXPECT_EQ(Modules::totalKey, 2);
    EXPECT_TRUE(Modules::HandleReborn());
    EXPECT_EQ(Modules::totalKey, 0);

    // A revival turns the status to play, so it is set to over here to show that a refused one
    // leaves it alone.
    Modules::statusGame = StatusGame::over;
    // Comparing the count of saves also catches a write that stores the same values again.
    const int savesBefore = settings.saveCount();
    EXPECT_FALSE(Modules::HandleReborn());
    EXPECT_EQ(Modules::totalKey, 0);
    EXPECT_EQ(Modules::timeSaveMe, 2);
    EXPECT_EQ(Modules::statusGame, StatusGame::over);
    EXPECT_EQ(settings.saveCount(), savesBefore);
}

// 2^timeSaveMe computed in 32 bits wraps negative at 31 revivals, and subtracting a negative
// cost would hand out keys.
TEST_F(RunLifecycle, SaveMeCostNeverWrapsAndAnUnaffordableCostSimplyFails) {
    struct Case {
        int timeSaveMe;
        std::int64_t cost;
        bool revives;  // with INT_MAX keys
    };
    // With INT_MAX keys, 2^30 can be paid and leaves 1073741823. 2^31 is one more than INT_MAX, so
    // no number of keys can reach it and the cost can stop growing there. A negative count of
    // revivals costs 1, the same as none.
    const Case cases[] = {
        {30, std::int64_t(1) << 30, true},       {31, std::int64_t(1) << 31, false},
        {32, std::int64_t(1) << 31, false},      {1000, std::int64_t(1) << 31, false},
        {INT_MAX, std::int64_t(1) << 31, false}, {-4, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeSaveMe);
        Modules::timeSaveMe = c.timeSaveMe;
        Modules::totalKey = INT_MAX;
        EXPECT_EQ(Modules::KeyCostSaveMe(), c.cost);
        EXPECT_EQ(Modules::HandleReborn(), c.revives);
        // The cast is reached only in rows that revive, where the cost is at most 2^30, so it
        // never cuts off a larger value.
        EXPECT_EQ(Modules::totalKey, c.revives ? INT_MAX - int(c.cost) : INT_MAX);
        EXPECT_GE(Modules::totalKey, 0);
    }
}

TEST_F(RunLifecycle, RevivalRestartsHeroAndChaserAndClearsBarriersAndPickupsAround) {
    GameObject* hero = engine::CreateObject("Hero");
    hero->transform().SetPosition({0.5f, 1, 0});
    // A fallen state, so that the change to run after the revival can be seen.
    hero->AddComponent<FakeHero>()->statusHero = StatusHero::fallA;
    Modules::mainCharacter = hero;
    GameObject* chaser = engine::CreateObject("Chaser");
    chaser->AddComponent<FakeChaser>();
    MakeMainCamera()->AddComponent<PageMainGame>();
    Modules::createEnemyLeft = chaser;  // as the main page sets it when it makes the chaser

    // A barrier group with a touchable part, a ground-like part that survives, a coin and a gate.
    GameObject* group = engine::CreateObject("Truck");
    group->AddComponent<FakeBarrier>();
    GameObject* part = engine::CreateObject("TruckSide", group);
    // The sphere finds the touched part, not the group, so the revival has to follow parentBarrier
    // to reset and hide the whole truck.
    part->AddComponent<BarrierInformation>()->parentBarrier = group;
    GameObject* ramp = engine::CreateObject("Ramp");
    ramp->AddComponent<FakeBarrier>();
    auto* rampInfo = engine::CreateObject("RampTop", ramp)->AddComponent<BarrierInformation>();
    rampInfo->parentBarrier = ramp;
    // The flag is on the part while the truck-like FakeBarrier is on the parent, so it has to be
    // read before going up to the parent.
    rampInfo->neverDestroy = true;
    GameObject* coin = engine::CreateObject("Coin");
    coin->AddComponent<FakeItem>();
    GameObject* gate = engine::CreateObject("Gate");
    // A gate is an item like the coin, and only its type keeps it from being cleared.
    gate->AddComponent<FakeItem>()->typeItem = TypeItems::nextGate;

    engine::Vec3 askedCenter;
    float askedRadius = 0;
    // The lambda holds references to locals of this test, so it may be called only while the body
    // runs. TearDown puts Modules back to its start values, where overlapSphere is empty.
    Modules::overlapSphere = [&](engine::Vec3 center, float radius) {
        askedCenter = center;
        askedRadius = radius;
        return std::vector<GameObject*>{part, &rampInfo->gameObject(), coin, gate};
    };

    Modules::totalKey = 5;
    // Starting from over lets the log show at which point of the revival the status becomes play.
    Modules::statusGame = StatusGame::over;
    Modules::useMagnet = Modules::useSkis = true;
    Modules::coinPlayer = 40;
    Modules::scorePlayer = 1234;
    Modules::xPointPlayer = 3;
    Modules::distanceEnemy = 0;
    ASSERT_TRUE(Modules::HandleReborn());

    // The item effects end while the run is still over, then the status changes and the hero
    // restarts, and the chaser comes last, after the surroundings are cleared. Ramp and Gate must
    // not appear, though the sphere returned both.
    EXPECT_EQ(calls, (std::vector<std::string>{"hero.ResetItemUse@over", "hero.ReStart@play",
                                               "barrier.Reset Truck@play", "item.Reset Coin@play",
                                               "chaser.ReStart@play"}));
    EXPECT_FLOAT_EQ(askedRadius, 78);
    EXPECT_EQ(askedCenter, (engine::Vec3{0.5f, 1, 0}));
    // Resetting is not enough: the truck and the coin are also hidden, while the ramp and the gate
    // stay as they were.
    EXPECT_FALSE(group->activeSelf());
    EXPECT_TRUE(ramp->activeSelf());
    EXPECT_FALSE(coin->activeSelf());
    EXPECT_TRUE(gate->activeSelf());

    EXPECT_EQ(hero->GetComponent<HeroController>()->statusHero, StatusHero::run);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_FALSE(Modules::useMagnet || Modules::useSkis);
    EXPECT_EQ(Modules::distanceEnemy, 2);
    // One revival has been counted, so the next would cost 2 keys.
    EXPECT_EQ(Modules::timeSaveMe, 1);
    // The run's counters and speed carry on.
    EXPECT_EQ(Modules::coinPlayer, 40);
    EXPECT_EQ(Modules::scorePlayer, 1234);
    EXPECT_EQ(Modules::xPointPlayer, 3);
    EXPECT_FLOAT_EQ(Modules::speedGame, 0.78f);
}

TEST_F(RunLifecycle, GameOverBanksTheCoinsAndOpensThePageTheResultEarns) {
    struct Case {
        float score;
        int boxes;
        const char* page;
        float best;
    };
    // The best score stands at 100 after the reset. A score above it opens the high score page
    // even with boxes waiting, boxes come next, and the achievement page is what remains: 250 with
    // 3 boxes gives HighScore, 99.5 with 1 box gives OpenBox.
    const Case cases[] = {
        {101, 0, "HighScore", 101}, {100, 0, "Achievement", 100},  // equal is not a new best
        {100, 2, "OpenBox", 100},   {250, 3, "HighScore", 250},    // a new best comes first
        {99.5f, 1, "OpenBox", 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page + std::to_string(c.score));
        // The cases share static state, so without these resets the coins, the best score and the
        // log of one case would run into the next.
        ResetModulesToInitialValues();
        calls.clear();
        settings.Clear();
        GameObject* main = MakeMainCamera()->parent();
        MakePageRoot<PageHighScore>("HighScore", Modules::containHighScore);
        MakePageRoot<PageOpenMysteryBox>("OpenBox", Modules::containOpenBox);
        MakePageRoot<PageAchievement>("Achievement", Modules::containAchievement);
        Modules::statusGame = StatusGame::over;
        Modules::totalCoin = 1000;
        Modules::coinPlayer = 35;
        Modules::scorePlayer = c.score;
        Modules::totalMysteryBox = c.boxes;
        // A value that differs from the one the box page needs, so it shows whether the field was
        // written at all.
        Modules::nextPageOpenBox = "ShopItems";

        Modules::HandleGameOver();

        // Exactly one page may start, and the status has to be still over when it does.
        EXPECT_EQ(calls, std::vector<std::string>{std::string("page.CallStart ") + c.page + "@over"});
        // All three roots are checked, so a second page opened by mistake fails even if its
        // CallStart was not reached.
        for (GameObject* root : {Modules::containHighScore.get(), Modules::containOpenBox.get(),
                                 Modules::containAchievement.get()})
            EXPECT_EQ(root->activeSelf(), root->name == c.page) << root->name;
        EXPECT_FALSE(main->activeSelf());
        EXPECT_EQ(Modules::statusGame, StatusGame::over);
        EXPECT_TRUE(Modules::showScorePlay);
        // The 35 coins of the run are added to the 1000 already owned, whichever page opens.
        EXPECT_EQ(Modules::totalCoin, 1035);
        EXPECT_EQ(Saved("SaveCoin"), "1035");
        EXPECT_EQ(Modules::totalScore, c.best);
        // The store was cleared for this case, so an absent entry means the best score was not
        // written: a score of 100 or less saves nothing. A new best is stored as a whole number.
        EXPECT_EQ(Saved("SaveScore"), c.best > 100 ? std::to_string(int(c.best)) : "");
        // The box page leads on to the achievements; the other two pages leave the field as it
        // was.
        EXPECT_EQ(Modules::nextPageOpenBox,
                  std::string(c.page) == "OpenBox" ? "ShowAchievement" : "ShopItems");
        EXPECT_EQ(Modules::runTimeShowInterstitial, 1);
    }
}

TEST_F(RunLifecycle, FirstGameOverBonusPaysOnceAndAddsTheBoardOnlyWhenMissing) {
    struct Case {
        std::vector<std::string> owned;
        std::vector<std::string> after;
        bool listSaved;
    };
    // The first player lacks board "002" and gets it at the end of the list. The second has it
    // between two others and must end with neither a second copy nor a new order.
    const Case cases[] = {
        {{"001"}, {"001", "002"}, true},
        {{"001", "002", "004"}, {"001", "002", "004"}, false},
    };
    for (const Case& c : cases) {
        ResetModulesToInitialValues();
        settings.Clear();
        GameObject* box = engine::CreateObject("BonusFirstBox");
        // The box starts hidden, so the bonus has to show it as well as play its animation.
        box->SetActive(false);
        auto controller = std::make_shared<engine::AnimatorController>();
        controller->entryState = "Closed";
        controller->AddState("Closed", 1, true);
        controller->AddState("Open", 1, true);
        controller->AddTransition("", "TriOpen", "Open");
        box->AddComponent<engine::Animator>()->controller = controller;
        Modules::bonusFirstBox = box;
        Modules::listSkisUnlock = c.owned;

        Modules::ShowBonusFirst();
        // The trigger takes effect when the animator is updated, so one frame has to run before
        // the Open state can be checked.
        world.Frame(1 / 60.f);

        EXPECT_EQ(Modules::totalCoin, 5000);
        EXPECT_EQ(Saved("SaveCoin"), "5000");
        EXPECT_EQ(Modules::listSkisUnlock, c.after);
        // Only the presence of the entry is checked: a list that did not change is not written,
        // while the coins are saved in both cases.
        EXPECT_EQ(settings.HasKey("SaveSkisUnlock"), c.listSaved);
        EXPECT_EQ(Modules::bonusFirst, 1);
        EXPECT_EQ(Saved("SaveBonusWinFirst"), "1;0;0");
        EXPECT_TRUE(box->activeSelf());
        EXPECT_TRUE(box->GetComponent<engine::Animator>()->IsInState("Open"));
    }
}

TEST_F(RunLifecycle, InterstitialCounterCyclesThroughItsLength) {
    // The counter runs from 0 to the length minus 1 and then starts over: length 2 gives 1, 0, 1,
    // 0 and length 3 gives 1, 2, 0, 1.
    const std::vector<int> twoStep{1, 0, 1, 0};
    const std::vector<int> threeStep{1, 2, 0, 1};
    for (const auto& [length, expected] : {std::pair{2, twoStep}, std::pair{3, threeStep}}) {
        Modules::runTimeShowInterstitial = 0;
        Modules::timeShowInterstitial = length;
        std::vector<int> seen;
        for (int i = 0; i < 4; ++i) {
            Modules::CheckShowAds();
            seen.push_back(Modules::runTimeShowInterstitial);
        }
        EXPECT_EQ(seen, expected) << "cycle " << length;
    }
}

TEST_F(RunLifecycle, ResumePointIsStoredUnlessTheSegmentIndexRoundsNegative) {
    struct Case {
        engine::Vec4 point;
        bool stored;
        int indexType, indexRun;
    };
    // The index is rounded before its sign is tested, and halves go to the even number. So -0.5
    // becomes 0 and is stored, while -0.6 becomes -1 and the whole point is dropped. In the first
    // row 2.2 and 7.6 become 2 and 8.
    const Case cases[] = {
        {{2.2f, 7.6f, 35.25f, 1.5f}, true, 2, 8},
        {{1, -0.5f, 3, 0}, true, 1, 0},   // -0.5 rounds to the even 0
        {{1, 2.5f, 3, 0}, true, 1, 2},    // and 2.5 to 2
        {{0, -0.6f, 0, 0}, false, 0, 0},  // the bonus road: keep what was stored
        {{0, -3, 0, 0}, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.point.y);
        settings.Clear();
        auto* terrain = MakeMainCamera()->AddComponent<FakeTerrain>();
        terrain->point = c.point;
        terrain->codes = "12;7;7";
        // Values that no row produces, so a field that was written and one that was left alone
        // cannot be mistaken for each other.
        Modules::indexTypeTerrain = 5;
        Modules::indexRunTerrain = 6;
        Modules::pointRunTerrain = 9;
        Modules::pointHeroTerrain = 4;
        Modules::listCodeTerrain = "old";
        // Taken after the clearing above, so that only saves made by the call itself are counted.
        const int savesBefore = settings.saveCount();

        Modules::UpdateIndexRunTerrain();

        if (c.stored) {
            EXPECT_EQ(Modules::indexTypeTerrain, c.indexType);
            EXPECT_EQ(Modules::indexRunTerrain, c.indexRun);
            // Unlike the two indices, the points keep their fractions: 35.25 stays 35.25.
            EXPECT_EQ(Modules::pointRunTerrain, c.point.z);
            EXPECT_EQ(Modules::pointHeroTerrain, c.point.w);
            EXPECT_EQ(Modules::listCodeTerrain, "12;7;7");
            EXPECT_EQ(Saved("SaveIndexRunTerrain"), std::to_string(c.indexRun));
            EXPECT_EQ(Saved("SaveCodeRunTerrain"), "12;7;7");
        } else {
            EXPECT_EQ(Modules::indexTypeTerrain, 5);
            EXPECT_EQ(Modules::indexRunTerrain, 6);
            EXPECT_EQ(Modules::pointRunTerrain, 9);
            EXPECT_EQ(Modules::listCodeTerrain, "old");
            EXPECT_EQ(settings.saveCount(), savesBefore);
        }
        // The camera of this case has to go before the next is made, or two active objects would
        // carry the MainCamera tag and the old terrain could answer.
        engine::Destroy(Modules::containMainGame.get());
        world.Frame(1 / 60.f);
    }
}

TEST_F(RunLifecycle, PowerUpDurationsGrowThreeSecondsPerLevel) {
    struct Case {
        TypeItems item;
        // A pointer to the static field lets the loop set a different level for each row.
        int* level;
        int levelValue;
        engine::Vec2 expected;
    };
    // Both numbers gain 3 per level. The magnet at level 10 goes from 5 and 10 to 35 and 40, and
    // the hoverboard starts from its own pair, 10 and 12.
    const Case cases[] = {
        {TypeItems::magnet, &Modules::levelUpgradeMagnet, 0, {5, 10}},
        {TypeItems::magnet, &Modules::levelUpgradeMagnet, 10, {35, 40}},
        {TypeItems::hoverboard, &Modules::levelUpgradeSkis, 0, {10, 12}},
        {TypeItems::sneaker, &Modules::levelUpgradePower, 2, {11, 16}},
        {TypeItems::jetpack, &Modules::levelUpgradeRocket, 1, {8, 13}},
        {TypeItems::xpoint, &Modules::levelUpgradeXPoint, 3, {14, 19}},
        {TypeItems::hoverbike, &Modules::levelUpgradeCable, 4, {17, 22}},
        {TypeItems::coin, &Modules::levelUpgradeSkis, 1, {13, 15}},  // any other kind: the hoverboard's
    };
    for (const Case& c : cases) {
        // The reset has to come before the level is set. It also clears the level of the row
        // before, which would otherwise hide a mix-up between two items.
        ResetModulesToInitialValues();
        *c.level = c.levelValue;
        const engine::Vec2 got = Modules::GetTimeItemUse(c.item);
        EXPECT_EQ(got.x, c.expected.x) << NameOf(c.item) << " level " << c.levelValue;
        EXPECT_EQ(got.y, c.expected.y) << NameOf(c.item) << " level " << c.levelValue;
    }
}

TEST_F(RunLifecycle, SecondsBecomeFixedStepsRoundedUp) {
    struct Case {
        float step;
        int seconds, steps;
    };
    // A part of a step counts as a whole one: 1 s at 0.03 is 33.3 steps and becomes 34. Exact
    // results must not gain a step, though 0.02f is slightly less than 0.02: the true quotient 12
    // / 0.02f lies just above 600, and rounding that up in double precision would give 601.
    const Case cases[] = {{0.02f, 12, 600}, {0.02f, 3, 150}, {0.02f, 1, 50},
                          {0.02f, 0, 0},    {0.03f, 1, 34},  {0.03f, 3, 100}};
    for (const Case& c : cases) {
        engine::Time::fixedDeltaTime = c.step;
        EXPECT_EQ(Modules::SecondsToTimePerFrame(c.seconds), c.steps) << c.seconds << " s at " << c.step;
    }
}

// Signed record text reads back as written; past the sign the digit arithmetic stays as the
// callers know it; past the int range the nearest int comes back, never a wrapped one.
TEST_F(RunLifecycle, IntParseFastReadsSignedTextAndClampsToTheIntRange) {
    // A character that is no digit still goes through the digit sum: in "12a" the 'a' is 97 - 48 =
    // 49, so 12 * 10 + 49 gives 169. The limit is on the value and not on the length, so 28
    // characters of mostly zeros still read as 42. The negative side reaches one further, to
    // -2147483648.
    const std::pair<const char*, int> cases[] = {
        {"007", 7},
        {"", 0},
        {"120", 120},
        {"-1", -1},
        {"-5", -5},
        {"-0", 0},
        {"-", 0},
        {"-120", -120},
        {"12a", 169},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"2147483648", INT_MAX},
        {"-2147483649", INT_MIN},
        {"99999999999", INT_MAX},
        {"-99999999999999999999999999", INT_MIN},
        {"0000000000000000000000000042", 42},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(Modules::IntParseFast(text), value) << '"' << text << '"';
}

TEST_F(RunLifecycle, RewardedVideoGivesOneKeyOrOneToTwoBoardsUnderTheCap) {
    Modules::itemBonusViewAds = "Key";
    // Repeated to show that the number of keys is fixed at one, unlike the boards below.
    for (int i = 0; i < 50; ++i) {
        const int before = Modules::totalKey;
        Modules::RewardKeysSkis();
        ASSERT_EQ(Modules::totalKey, before + 1);
    }
    EXPECT_EQ(Saved("SaveKey"), std::to_string(Modules::totalKey));

    Modules::itemBonusViewAds = "Skis";
    // The number of boards is random, so both outcomes have to turn up within the 50 tries. The
    // seed fixed in SetUp makes the sequence the same on each run.
    bool sawOne = false, sawTwo = false;
    for (int i = 0; i < 50; ++i) {
        const int before = Modules::totalSkis;
        Modules::RewardKeysSkis();
        const int added = Modules::totalSkis - before;
        ASSERT_TRUE(added == 1 || added == 2) << added;
        sawOne |= added == 1;
        sawTwo |= added == 2;
    }
    EXPECT_TRUE(sawOne && sawTwo);
    EXPECT_EQ(Saved("SaveSkis"), std::to_string(Modules::totalSkis));

    // One below the cap, so the first reward reaches 9999 whether it gives one board or two, and
    // the other four must leave it there.
    Modules::totalSkis = 9998;
    for (int i = 0; i < 5; ++i)
        Modules::RewardKeysSkis();
    EXPECT_EQ(Modules::totalSkis, 9999);

    // A reward name that is neither of the two gives no boards and writes nothing to the store.
    Modules::itemBonusViewAds = "Coins";
    const int saves = settings.saveCount();
    Modules::RewardKeysSkis();
    EXPECT_EQ(Modules::totalSkis, 9999);
    EXPECT_EQ(settings.saveCount(), saves);
}

TEST_F(RunLifecycle, HoverbikeLockFollowsTheAllowFlagOnTheHeadStartButtonOnly) {
    GameObject* container = engine::CreateObject("ContainButtonBuy");
    Modules::containButtonBuy = container;
    struct Button {
        ui::Image* lockImage;
        GameObject* lockChild;
    };
    // Both buttons get a lock built the same way, so only codeItem can decide which one follows
    // the flag.
    auto makeButton = [&](const char* code) {
        GameObject* button = engine::CreateObject(code, container);
        button->AddComponent<ButtonItemBuy>()->codeItem = code;
        GameObject* lock = engine::CreateObject("IconLock", button);
        auto* image = lock->AddComponent<ui::Image>();
        GameObject* child = engine::CreateObject("Chain", lock);
        return Button{image, child};
    };
    const Button headStart = makeButton("headStart");
    const Button booster = makeButton("scoreBooster");

    // The lock is made of two things, the image component and a child object. Disabling a
    // component does not hide the children of its object, so both have to be switched and both are
    // checked.
    Modules::SetAllowHoverbike(false);
    EXPECT_FALSE(Modules::allowUseHoverbike);
    EXPECT_TRUE(headStart.lockImage->enabled());
    EXPECT_TRUE(headStart.lockChild->activeSelf());

    Modules::SetAllowHoverbike(true);
    EXPECT_FALSE(headStart.lockImage->enabled());
    EXPECT_FALSE(headStart.lockChild->activeSelf());
    // The booster's lock was on from the start and stays on, which shows that the other buttons in
    // the container are passed over.
    EXPECT_TRUE(booster.lockImage->enabled());
    EXPECT_TRUE(booster.lockChild->activeSelf());

    // The same value again leaves the buttons as they are, even when they disagree with it.
    headStart.lockImage->SetEnabled(true);
    // A call that applied the flag again would switch the image off, so finding it still on proves
    // that an equal value returns without touching the buttons.
    Modules::SetAllowHoverbike(true);
    EXPECT_TRUE(headStart.lockImage->enabled());
}

TEST_F(RunLifecycle, ResetGameStartsTheRunStateAfreshAndTidiesTheRunInterface) {
    // The values set here differ from what the reset must leave, so a field the reset forgets
    // fails its check below.
    Modules::statusGame = StatusGame::over;
    Modules::speedGame = 1.4f;
    Modules::speedAddMoreUse = 2;
    Modules::coinPlayer = 12;
    Modules::scorePlayer = 345;
    Modules::xPointPlayer = Modules::numberXpoint = 4;
    Modules::useRocket = Modules::useBonus = Modules::useXPoint = true;
    Modules::allowUseHoverbike = false;
    Modules::distanceEnemy = 0;
    Modules::timeSaveMe = 3;
    Modules::totalMysteryBox = 2;
    Modules::pitchCoin = 0.79f;
    Modules::oldTime = 12;
    Modules::showScorePlay = Modules::runGameOverEffect = Modules::getPointFirst = true;
    Modules::startBonusRoad = Modules::startViewOnline = true;
    Modules::stepGuide = 3;

    GameObject* crack = engine::CreateObject("CrackGlass");
    Modules::panelCrackGlass = crack;
    GameObject* rivalPanel = engine::CreateObject("HighScoreNow");
    Modules::panelHighScoreNow = rivalPanel;
    GameObject* resources = engine::CreateObject("ListResources");
    resources->AddComponent<FakeRivals>();
    Modules::listResources = resources;
    GameObject* pool = engine::CreateObject("PoolOthers");
    pool->AddComponent<FakePickups>();
    Modules::poolOthers = pool;
    GameObject* guide = engine::CreateObject("PanelGameGuide");
    Modules::panelGameGuide = guide;
    auto* guideText = engine::CreateObject("TextGuide", guide)->AddComponent<ui::Label>();
    GameObject* arrow = engine::CreateObject("ArrowGuide", guide);
    // A quarter turn left over from a later step of the guide, which the reset has to take back.
    arrow->transform().SetLocalEulerAngles({0, 0, 90});
    auto* icon = engine::CreateObject("IconItemBuy", guide)->AddComponent<ui::Image>();
    // The children are hidden as a guide in progress may leave them; the reset has to bring them
    // all back.
    for (GameObject* child : guide->transform().children())
        child->SetActive(false);
    GameObject* buttons = engine::CreateObject("ContainButtonBuy");
    // Children of this container and of the next are leftovers of the last run and must be
    // removed, while the containers themselves stay.
    engine::CreateObject("HeadStart", buttons);
    Modules::containButtonBuy = buttons;
    GameObject* bars = engine::CreateObject("ContainMesItems");
    engine::CreateObject("MagnetBar", bars);
    engine::CreateObject("RocketBar", bars);
    Modules::containMesItems = bars;
    auto* multiplier = engine::CreateObject("TextXPoint")->AddComponent<ui::Label>();
    Modules::textXPointPlay = multiplier;

    Modules::ResetGame();

    EXPECT_EQ(Modules::statusGame, StatusGame::menu);
    EXPECT_FLOAT_EQ(Modules::speedGame, 0.78f);
    EXPECT_EQ(Modules::speedAddMoreUse, 1);
    EXPECT_EQ(Modules::coinPlayer, 0);
    EXPECT_EQ(Modules::scorePlayer, 0);
    EXPECT_EQ(Modules::xPointPlayer, 1);
    EXPECT_EQ(Modules::numberXpoint, 1);
    EXPECT_FALSE(Modules::useRocket || Modules::useBonus || Modules::useXPoint);
    EXPECT_TRUE(Modules::allowUseHoverbike);
    EXPECT_EQ(Modules::distanceEnemy, 1);
    EXPECT_EQ(Modules::timeSaveMe, 0);
    EXPECT_EQ(Modules::totalMysteryBox, 0);
    EXPECT_FLOAT_EQ(Modules::pitchCoin, 0.95f);
    EXPECT_EQ(Modules::oldTime, 0);
    EXPECT_FALSE(Modules::showScorePlay || Modules::runGameOverEffect || Modules::getPointFirst);
    EXPECT_FALSE(Modules::startBonusRoad || Modules::startViewOnline);

    // Both calls carry @menu, so the status has to be back at menu before the rivals and the
    // pickups are restarted.
    EXPECT_EQ(calls, (std::vector<std::string>{"rivals.CallStart@menu", "pickups.ResetAllItems@menu"}));
    EXPECT_FALSE(crack->activeSelf());
    EXPECT_FALSE(rivalPanel->activeSelf());
    // The guide goes back to its first step because gameGuide has not been set to "NO" here; the
    // next test covers that case.
    EXPECT_EQ(Modules::stepGuide, 0);
    for (GameObject* child : guide->transform().children())
        EXPECT_TRUE(child->activeSelf()) << child->name;
    EXPECT_EQ(guideText->text, "Swipe left");
    EXPECT_EQ(arrow->transform().localRotation(), engine::Quat::Identity());
    // The icon's object was just found active, so what hides it is its image being disabled and
    // not the object.
    EXPECT_FALSE(icon->enabled());
    // No frame has run since the reset, so the children have to be out of the container by the
    // time ResetGame returns.
    EXPECT_EQ(buttons->transform().childCount(), 0);
    EXPECT_EQ(bars->transform().childCount(), 0);
    // The label follows the multiplier, which is back at 1.
    EXPECT_EQ(multiplier->text, "x1");
}

TEST_F(RunLifecycle, ResetGameLeavesTheGuideAloneOnceItIsDone) {
    // "NO" marks the guide as done. The step then stays at 2 and the arrow stays hidden, where the
    // test above has them reset and shown.
    Modules::gameGuide = "NO";
    Modules::stepGuide = 2;
    GameObject* guide = engine::CreateObject("PanelGameGuide");
    Modules::panelGameGuide = guide;
    GameObject* hidden = engine::CreateObject("ArrowGuide", guide);
    hidden->SetActive(false);

    Modules::ResetGame();

    EXPECT_EQ(Modules::stepGuide, 2);
    EXPECT_FALSE(hidden->activeSelf());
}

TEST_F(RunLifecycle, RunResetParsesTheMissionAndChallengeInUse) {
    // The fields are divided by semicolons and the first two are not used here: 3 is the item's
    // index, 20 the number needed, 1 the index of the bonus and 5 its amount.
    Modules::dataMissionsUse = "A;B;3;20;1;5";
    Modules::runItemMissions = 7;
    // The third field is the word to collect, split into its letters, then comes the index of the
    // bonus, and last the two bounds its amount is drawn from.
    Modules::dataChallengeUse = "A;B;CAT;0;500,1000";
    Modules::listTextColect = {"C"};
    Modules::ResetMissions();
    Modules::ResetChallenge();
    EXPECT_EQ(Modules::indexItemMissions, 3);
    EXPECT_EQ(Modules::totalItemMissions, 20);
    EXPECT_EQ(Modules::indexBonusMissions, 1);
    EXPECT_EQ(Modules::totalBonusMissions, 5);
    EXPECT_EQ(Modules::runItemMissions, 0);
    EXPECT_EQ(Modules::listTextRequire, (std::vector<std::string>{"C", "A", "T"}));
    EXPECT_TRUE(Modules::listTextColect.empty());
    EXPECT_EQ(Modules::indexBonusChallenge, 0);
    // The amount is random, so only its range can be checked: the lower bound can be drawn, the
    // upper cannot.
    EXPECT_GE(Modules::totalBonusChallenge, 500);
    EXPECT_LT(Modules::totalBonusChallenge, 1000);

    // In UTF-8 an É takes two bytes, so this word has 5 bytes but must give 3 entries; splitting
    // by bytes would break the letters. The equal bounds 7,7 leave nothing to draw and give 7.
    Modules::dataChallengeUse = "A;B;ÉTÉ;2;7,7";
    Modules::ResetChallenge();
    EXPECT_EQ(Modules::listTextRequire, (std::vector<std::string>{"É", "T", "É"}));
    EXPECT_EQ(Modules::totalBonusChallenge, 7);

    // Nothing in use, or a string the server would not send: the counters stay.
    for (const char* mission : {"", "A;B;3"}) {
        // "A;B;3" has three of the six fields, and reading on would go past the end of the split
        // list.
        Modules::dataMissionsUse = mission;
        Modules::runItemMissions = 4;
        Modules::ResetMissions();
        EXPECT_EQ(Modules::runItemMissions, 4) << '"' << mission << '"';
        // The 20 was read from the complete mission at the top and has to survive both strings.
        EXPECT_EQ(Modules::totalItemMissions, 20);
    }
    for (const char* challenge : {"", "A;B;DOG"}) {
        Modules::dataChallengeUse = challenge;
        // A collected letter is put back for each string, since a reset that went ahead would
        // empty the list.
        Modules::listTextColect = {"É"};
        Modules::ResetChallenge();
        EXPECT_EQ(Modules::listTextColect, std::vector<std::string>{"É"}) << '"' << challenge << '"';
    }
}

TEST_F(RunLifecycle, MainCameraIsTheActiveObjectTaggedSo) {
    // With no tagged object in the world the answer is null, so callers have to check it.
    EXPECT_EQ(Modules::MainCamera(), nullptr);
    GameObject* shop = engine::CreateObject("ContainShopItem");
    GameObject* shopCamera = engine::CreateObject("MainCamera", shop);
    shopCamera->tag = "MainCamera";
    // Only the parent is switched off. The camera's own flag stays on, so the search has to take
    // the parents into account.
    shop->SetActive(false);
    GameObject* mainCamera = MakeMainCamera();
    EXPECT_EQ(Modules::MainCamera(), mainCamera);
    // With the two pages swapped the answer follows at once, so the camera cannot be remembered
    // from the call before.
    Modules::containMainGame->SetActive(false);
    shop->SetActive(true);
    EXPECT_EQ(Modules::MainCamera(), shopCamera);
}

TEST_F(RunLifecycle, ServerBaseFillsEveryAddress) {
    EXPECT_EQ(Modules::linkPost, "http://127.0.0.1:8081/PostScoreKV.php");
    // This base has no slash at the end, so one has to be put in before each script's name.
    Modules::SetServerBase("https://scores.example.org/kd");
    EXPECT_EQ(Modules::linkPost, "https://scores.example.org/kd/PostScoreKV.php");
    EXPECT_EQ(Modules::linkGet, "https://scores.example.org/kd/GetScoreKV.php");
    EXPECT_EQ(Modules::linkGetCountry, "https://scores.example.org/kd/GetScoreCountryKV.php");
    EXPECT_EQ(Modules::linkGetDataMultiplayer, "https://scores.example.org/kd/GetDataMultiplayerKV.php");
    EXPECT_EQ(Modules::linkGetMissions, "https://scores.example.org/kd/GetMissions.php");
    EXPECT_EQ(Modules::linkGetChallenge, "https://scores.example.org/kd/GetChallenge.php");
    // This base does end in a slash, and the results must not contain a second one. The icon and
    // link-change addresses hang on this base and not on the one for the scores.
    Modules::SetIconServerBase("http://icons.example.org/");
    EXPECT_EQ(Modules::linkIconGame, "http://icons.example.org/Others/Icons/IconKestrovan.png");
    EXPECT_EQ(Modules::linkChange, "http://icons.example.org/Others/ChangeLink.php");
}

}  // namespace
