// Pickups on the streaming world: the start-up decision of a display and its alternatives, the
// reveal of coins close to the hero, the switch-off behind it, mission and challenge models,
// the floating-coin line of a flight with its power-up offers, and the effect pools.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/ModulesTestSupport.h"
#include "platform/engine/Time.h"
#include "world/BarrierController.h"
#include "world/HighItemsController.h"
#include "world/ItemInformation.h"
#include "world/MoveToMagnet.h"
#include "world/PlayParticle.h"
#include "world/TerrainController.h"

using namespace engine;

namespace {

// Makes pickups from plain objects and checks when they appear, reveal their parts, spin and
// switch off, and how the generator lays floating coins, offers power-ups and plays pooled
// effects. A test sets the static state in Modules, lets CallStart decide whether a pickup is
// laid, and uses Step for what happens afterwards. The order matters: CallStart judges the state
// at that moment, while a flight flag changed later acts only on the reveal. FloatingCoins builds
// on the same fixture and replaces the streaming world with one segment that it slides towards the
// hero itself.
class Pickups : public ModulesTest {
protected:
    void SetUp() override {
        ModulesTest::SetUp();
        // The guide holds pickups back, as the "guide" row of the start-up table shows, so it is
        // off unless a test asks for it.
        Modules::gameGuide = "NO";
        Modules::statusGame = StatusGame::play;
        Modules::mainCharacter = CreateObject("Hero");
    }

    // A pickup with two visible parts, at world z.
    ItemInformation* MakeItem(float z, TypeItems type = TypeItems::coin, bool floating = false) {
        GameObject* go = CreateObject("Item");
        // 27 is also the height at which the generator lays its coins. The position alone does not
        // make a pickup floating; the heightItem flag below does.
        go->transform().SetPosition({0, floating ? 27.0f : 0.0f, z});
        CreateObject("Model", go);
        CreateObject("Glow", go);
        auto* item = go->AddComponent<ItemInformation>();
        item->typeItem = type;
        item->heightItem = floating;
        return item;
    }

    // Both are needed, since an object can be active without its start-up decision having let it
    // run.
    static bool Live(const ItemInformation* item) {
        return item->gameObject().activeSelf() && item->startNow;
    }
    // True only if every child is active. It would also be true for a pickup without children, but
    // MakeItem gives each one two.
    static bool PartsShown(const ItemInformation* item) {
        for (GameObject* child : item->transform().children())
            if (!child->activeSelf()) return false;
        return true;
    }
    void Step() { world.Frame(Time::fixedDeltaTime); }
};

TEST_F(Pickups, StartUpDecisionFollowsStatusGuideFlightAndChance) {
    struct Case {
        const char* name;
        StatusGame status;
        float z;
        bool guide, rocket, useBonus, floating;
        int percentShow;
        bool shown;
    };
    // The hero stands at z 0, so z is the distance ahead. In the menu 30 is refused and 31
    // accepted, while in play even 5 is accepted. On the bonus effect a pickup at 20 needs the
    // bonus road, and a jetpack flight lets only floating pickups through. Chances of 0 and 100
    // keep the draw from deciding by luck.
    const Case cases[] = {
        {"menu, 30 ahead", StatusGame::menu, 30, false, false, false, false, 100, false},
        {"menu, 31 ahead", StatusGame::menu, 31, false, false, false, false, 100, true},
        {"start, 30 ahead", StatusGame::start, 30, false, false, false, false, 100, false},
        {"fly scene, 31 ahead", StatusGame::flyScene, 31, false, false, false, false, 100, true},
        {"play, close ahead", StatusGame::play, 5, false, false, false, false, 100, true},
        {"guide", StatusGame::play, 80, true, false, false, false, 100, false},
        {"bonus effect, no bonus, close", StatusGame::bonusEffect, 20, false, false, false, false, 100,
         false},
        {"bonus effect, bonus road, close", StatusGame::bonusEffect, 20, false, false, true, false, 100,
         true},
        {"game over", StatusGame::over, 80, false, false, false, false, 100, false},
        {"jetpack, ground pickup", StatusGame::play, 40, false, true, false, false, 100, false},
        {"jetpack, floating pickup", StatusGame::play, 40, false, true, false, true, 100, true},
        {"never shown", StatusGame::play, 40, false, false, false, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Modules::statusGame = c.status;
        Modules::gameGuide = c.guide ? "YES" : "NO";
        Modules::useRocket = c.rocket;
        Modules::useBonus = c.useBonus;
        // A key is used because a coin hides its parts after the decision and reveals them later,
        // which has its own test.
        ItemInformation* item = MakeItem(c.z, TypeItems::key, c.floating);
        item->percentShow = c.percentShow;
        item->CallStart();
        EXPECT_EQ(Live(item), c.shown);
        // Checked apart from Live, because a refused pickup must be switched off itself and not
        // merely left unstarted.
        EXPECT_EQ(item->gameObject().activeSelf(), c.shown);
    }
}

TEST_F(Pickups, AlternativeTakesThePlaceOfAPickupThatIsNotShown) {
    // A pickup, a barrier and a group of pickups, each standing in for a pickup never shown.
    ItemInformation* key = MakeItem(60, TypeItems::key);
    GameObject* barrierObject = CreateObject("Barrier");
    barrierObject->transform().SetPosition({0, 0, 60});
    auto* barrier = barrierObject->AddComponent<BarrierController>();
    GameObject* group = CreateObject("Coins");
    std::vector<ItemInformation*> groupCoins;
    for (int i = 0; i < 3; ++i) {
        ItemInformation* coin = MakeItem(60 + 5 * float(i));
        // The coins are switched off one by one as well as through the group, so waking the group
        // object alone would not be enough to make them live.
        coin->gameObject().SetParent(group);
        coin->gameObject().SetActive(false);
        groupCoins.push_back(coin);
    }
    // All three start switched off, so being active afterwards can only come from taking over.
    for (GameObject* other : {&key->gameObject(), barrierObject, group})
        other->SetActive(false);

    for (GameObject* other : {&key->gameObject(), barrierObject, group}) {
        SCOPED_TRACE(other->name);
        ItemInformation* item = MakeItem(60, TypeItems::magnet);
        // A chance of 0 makes the pickup fail every time and hand over to its alternative.
        item->percentShow = 0;
        item->objectOther = other;
        item->CallStart();
        EXPECT_FALSE(item->gameObject().activeSelf());
        EXPECT_TRUE(other->activeSelf());
    }
    // Taking over means being started, not just switched on, and for a group that goes for each
    // coin in it.
    EXPECT_TRUE(Live(key));
    EXPECT_TRUE(barrier->startNow);
    for (ItemInformation* coin : groupCoins)
        EXPECT_TRUE(Live(coin));

    // A pickup that is shown leaves its alternative alone.
    key->gameObject().SetActive(false);
    // Put back to unstarted, since the loop above left the key live and would hide a wrong
    // take-over.
    key->startNow = false;
    ItemInformation* shown = MakeItem(60);
    shown->objectOther = &key->gameObject();
    shown->CallStart();
    EXPECT_TRUE(Live(shown));
    EXPECT_FALSE(key->gameObject().activeSelf());
}

TEST_F(Pickups, AlternativesThatPointAtEachOtherDoNotRecurseForever) {
    ItemInformation* a = MakeItem(60, TypeItems::key);
    ItemInformation* b = MakeItem(60, TypeItems::magnet);
    // Neither can be shown, so each decision passes to the other: a to b and b back to a. Without
    // a stop in that chain the calls would nest until the stack ran out.
    a->percentShow = b->percentShow = 0;
    a->objectOther = &b->gameObject();
    b->objectOther = &a->gameObject();
    a->CallStart();
    EXPECT_FALSE(a->startNow);
    EXPECT_FALSE(b->startNow);
}

TEST_F(Pickups, CoinPartsAreRevealedOnlyCloseAheadAndInTheRightFlight) {
    struct Case {
        const char* name;
        bool floating, rocket, jumper, magnet;
        float z, heroZ;
        int effects;  // Modules::reducedEffect
        bool revealed, burst;
    };
    // A coin 50 ahead is revealed and one 60 ahead is not, nor is one level with the hero. The
    // coin must also match the flight: ground coins need the jetpack off, floating ones need the
    // jetpack or the trampoline. Effects at 2 drop only the burst, and at 1 it still plays.
    const Case cases[] = {
        {"ground coin 60 ahead", false, false, false, false, 60, 0, 0, false, false},
        {"ground coin 50 ahead", false, false, false, false, 50, 0, 0, true, true},
        {"low effects: no burst", false, false, false, false, 50, 0, 2, true, false},
        {"ground coin during the jetpack", false, true, false, false, 40, 0, 0, false, false},
        {"floating coin without a flight", true, false, false, false, 40, 0, 0, false, false},
        {"floating coin on the trampoline", true, false, true, false, 50, 0, 1, true, true},
        {"floating coin on the jetpack, 60 ahead", true, true, false, false, 60, 0, 0, false, false},
        {"level with the hero", false, false, false, false, 3, 3, 0, false, false},
        {"being pulled by the magnet", false, false, false, true, 40, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Modules::useRocket = Modules::useJumper = false;
        Modules::reducedEffect = c.effects;
        Modules::mainCharacter->transform().SetPosition({0, 0, c.heroZ});
        GameObject* pool = CreateObject("PoolOthers");
        auto* generator = pool->AddComponent<HighItemsController>();
        GameObject* burst = CreateObject("Burst");
        auto* burstEffect = burst->AddComponent<PlayParticle>();
        // Exactly one burst per case, so there is no doubt which effect the coin has to take.
        generator->listParCoins.emplace_back(burst);
        Modules::poolOthers = pool;

        // Decided out at 100 units, as a segment reset does; the flight may start afterwards.
        ItemInformation* coin = MakeItem(100, TypeItems::coin, c.floating);
        // Called while both flight flags are off. With the jetpack already on, the decision would
        // refuse a ground coin and the reveal would never be reached.
        coin->CallStart();
        ASSERT_TRUE(Live(coin));
        // A live coin starts with its parts hidden, so finding them shown later proves the reveal.
        EXPECT_FALSE(PartsShown(coin));
        if (c.magnet) coin->gameObject().AddComponent<MoveToMagnet>();
        Modules::useRocket = c.rocket;
        Modules::useJumper = c.jumper;
        // Only z changes: the height stays at 0 or 27, depending on the kind of coin.
        coin->transform().SetPosition({0, coin->transform().position().y, c.z});
        Step();
        EXPECT_EQ(PartsShown(coin), c.revealed);
        // The flag stays set while the coin still waits to be revealed and is cleared once it has
        // been.
        EXPECT_EQ(coin->checkShowItems, !c.revealed);
        EXPECT_EQ(burstEffect->IsPlay(), c.burst);
        // A burst that plays is hung on its coin and so moves along with it; one that was not
        // needed stays where it was.
        EXPECT_EQ(burst->parent() == &coin->gameObject(), c.burst);
        if (c.burst) {
            EXPECT_NEAR(burst->transform().position().z, c.z, 1e-4f);
        }
        // Everything made for this case goes, so that a used burst or an old coin cannot affect
        // the next one.
        Destroy(pool);
        Destroy(burst);
        Destroy(&coin->gameObject());
        Step();
    }
}

TEST_F(Pickups, LivePickupSpinsAndSwitchesOffTenBehindWhilePlaying) {
    ItemInformation* item = MakeItem(40, TypeItems::key);
    item->meshShow = item->transform().GetChild(0);
    item->CallStart();
    Step();
    // One step of 0.02 s at 50 degrees a second turns the model by 1 degree.
    EXPECT_NEAR(item->meshShow->transform().localEulerAngles().y, 50.0f * Time::fixedDeltaTime, 1e-3f);

    // A reset stops the pickup and turns its model back, so a reused one starts from the same
    // angle.
    item->ResetItem();
    EXPECT_FALSE(item->startNow);
    EXPECT_NEAR(item->meshShow->transform().localEulerAngles().y, 0.0f, 1e-4f);

    // Set by hand to get a running pickup without another start-up decision. The limit behind the
    // hero includes its end: -9.9 stays and -10 goes.
    item->startNow = true;
    item->transform().SetPosition({0, 0, -9.9f});
    Step();
    EXPECT_TRUE(item->gameObject().activeSelf());
    Modules::statusGame = StatusGame::menu;  // nothing is switched off while the menu is shown
    item->transform().SetPosition({0, 0, -10});
    Step();
    EXPECT_TRUE(item->gameObject().activeSelf());
    Modules::statusGame = StatusGame::play;
    // The pickup has not moved since the menu step, so the status alone makes the difference.
    Step();
    EXPECT_FALSE(item->gameObject().activeSelf());
}

TEST_F(Pickups, MissionAndChallengePickupsCarryTheirModels) {
    GameObject* missionModel = world.CreateTemplate("Trophy");
    GameObject* letterK = world.CreateTemplate("LetterK");
    GameObject* letterA = world.CreateTemplate("LetterA");
    // Entry 0 has no model on purpose, for the missing-model case further down.
    Modules::listMissions.emplace_back(nullptr, Ref<GameObject>());
    Modules::listMissions.emplace_back(nullptr, missionModel);
    Modules::listChallenge.emplace_back("K", letterK);
    Modules::listChallenge.emplace_back("A", letterA);
    // Counts children whose name starts with a model's name, so copies with a suffix count and the
    // item's own Model and Glow do not.
    auto modelsOf = [](const ItemInformation* item) {
        int n = 0;
        for (GameObject* child : item->transform().children())
            n += child->name.find("Letter") == 0 || child->name.find("Trophy") == 0;
        return n;
    };

    // Nothing to collect: neither kind is laid.
    ItemInformation* mission = MakeItem(60, TypeItems::missions);
    mission->CallStart();
    EXPECT_FALSE(mission->gameObject().activeSelf());
    ItemInformation* letter = MakeItem(60, TypeItems::challenge);
    letter->CallStart();
    EXPECT_FALSE(letter->gameObject().activeSelf());

    Modules::dataMissionsUse = "1;5;0";
    Modules::indexItemMissions = 1;
    // The refusal above switched the object off, so it is switched on again before each new
    // decision.
    mission->gameObject().SetActive(true);
    mission->CallStart();
    ASSERT_TRUE(Live(mission));
    ASSERT_TRUE(mission->meshShow);
    EXPECT_EQ(mission->meshShow->parent(), &mission->gameObject());
    EXPECT_TRUE(mission->meshShow->activeSelf());
    // A reset replaces the model rather than piling up copies.
    mission->CallStart();
    // A frame of zero length lets the replaced model leave the child list before the count,
    // without any time passing.
    world.Frame(0.0f);
    EXPECT_EQ(modelsOf(mission), 1);
    // A mission item whose model is missing, or an index past the list, lays nothing.
    for (int index : {0, 2, -1}) {
        SCOPED_TRACE(index);
        // The list has two entries: 0 is the one without a model, 2 is just past the end and -1
        // lies before the start.
        Modules::indexItemMissions = index;
        mission->gameObject().SetActive(true);
        mission->CallStart();
        EXPECT_FALSE(mission->gameObject().activeSelf());
    }

    Modules::dataChallengeUse = "KA;...";
    // The next letter is the first one of the word not yet collected. With K taken, that is A at
    // index 1, and both the text and the index are checked below.
    Modules::listTextRequire = {"K", "A"};
    Modules::listTextColect = {"K"};
    letter->gameObject().SetActive(true);
    letter->CallStart();
    ASSERT_TRUE(Live(letter));
    EXPECT_EQ(letter->valueText, "A");
    EXPECT_EQ(letter->indexText, 1);
    EXPECT_EQ(letter->meshShow->name.find("LetterA"), 0u);
    EXPECT_NEAR(letter->meshShow->transform().localPosition().z, 0.0f, 1e-6f);

    // A letter with no model, every letter already taken, and an empty word: no letter is laid.
    struct Case {
        const char* name;
        std::vector<std::string> require, collected;
    };
    // In the first row the next letter is Q, which listChallenge has no entry for. In the other
    // two there is no next letter at all.
    const Case cases[] = {
        {"letter without a model", {"K", "Q"}, {"K"}},
        {"word complete", {"K", "A"}, {"K", "A"}},
        {"empty word", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Modules::listTextRequire = c.require;
        Modules::listTextColect = c.collected;
        // Each refusal leaves the object inactive, so without this a case could pass on the result
        // of the one before.
        letter->gameObject().SetActive(true);
        letter->CallStart();
        EXPECT_FALSE(letter->gameObject().activeSelf());
    }
}

TEST_F(Pickups, EffectPoolsPlayTheFirstIdleEffectAndSkipWhenAllAreBusy) {
    auto* generator = CreateObject("PoolOthers")->AddComponent<HighItemsController>();
    EXPECT_TRUE(generator->gameObject().survivesSceneLoad());  // the pools outlive the loading scene
    std::vector<PlayParticle*> effects;
    for (int i = 0; i < 2; ++i) {
        auto* effect = CreateObject("Eat")->AddComponent<PlayParticle>();
        effect->duration = 0.5f;
        generator->listParEatCoins.emplace_back(&effect->gameObject());
        effects.push_back(effect);
    }
    // Each call takes the first idle effect in list order, so the second call finds effect 0 busy
    // and moves on to effect 1.
    generator->PlayEffectEatCoins({5, 1, 2});
    generator->PlayEffectEatCoins({-5, 1, 3});
    EXPECT_TRUE(effects[0]->IsPlay());
    EXPECT_NEAR(effects[0]->transform().position().x, 5.0f, 1e-5f);
    EXPECT_NEAR(effects[1]->transform().position().x, -5.0f, 1e-5f);
    generator->PlayEffectEatCoins({0, 0, 9});  // both busy: skipped
    // The skipped call must not have moved either effect, or one would jump away in the middle of
    // playing.
    EXPECT_NEAR(effects[0]->transform().position().z, 2.0f, 1e-5f);
    EXPECT_NEAR(effects[1]->transform().position().z, 3.0f, 1e-5f);
    // 30 steps of 0.02 s are 0.6 s, just longer than the 0.5 s duration, so both effects have
    // finished.
    for (int i = 0; i < 30; ++i)
        Step();
    EXPECT_FALSE(effects[0]->IsPlay());
    generator->PlayEffectEatCoins({0, 0, 9});
    // With both idle again the search starts at the front, so effect 0 is the one moved.
    EXPECT_NEAR(effects[0]->transform().position().z, 9.0f, 1e-5f);
    // An empty pool plays nothing and does not fail.
    generator->PlayEffectEatItems({0, 0, 0});
    generator->PlayEffectCoin(nullptr);
}

// The floating-coin line: a pool of coins and power-ups on the generator, one shown segment that
// the test slides one unit towards the hero per fixed step, and the hero in the air.
class FloatingCoins : public Pickups {
protected:
    void SetUp() override {
        Pickups::SetUp();
        GameObject* pool = CreateObject("PoolOthers");
        generator = pool->AddComponent<HighItemsController>();
        Modules::poolOthers = pool;
        // Coins are laid at z 50, five units apart, and go once they are 10 behind, so about 60 /
        // 5 = 12 are out at a time and 16 leave some to spare.
        for (int i = 0; i < 16; ++i) {
            ItemInformation* coin = MakeItem(0, TypeItems::coin, true);
            coin->gameObject().SetActive(false);
            generator->listCoins.emplace_back(&coin->gameObject());
        }
        // Four of the six start a flight, which leaves the magnet and the sneaker as the only ones
        // a jetpack flight may be offered.
        for (TypeItems type : {TypeItems::jetpack, TypeItems::hoverbike, TypeItems::magnet,
                               TypeItems::sneaker, TypeItems::jetpack, TypeItems::hoverbike}) {
            ItemInformation* item = MakeItem(0, type, true);
            item->gameObject().SetActive(false);
            generator->listItems.emplace_back(&item->gameObject());
        }
        segment = CreateObject("Segment");
        // The streaming world's controller is only a holder of the shown list here.
        GameObject* camera = CreateObject("Camera");
        // Switched off before the component is added, so the controller does not run and rebuild
        // the list of shown segments.
        camera->SetActive(false);
        auto* terrain = camera->AddComponent<TerrainController>();
        terrain->listShowTerrain.emplace_back(segment);
        generator->terrainController = terrain;
    }

    // One fixed step with the world moved one unit first; gives the x of a coin laid in it.
    std::optional<float> StepWorld() {
        const Vec3 p = segment->transform().position();
        // The segment moves before the step, so a coin laid in that step sits at exactly z 50 when
        // it is checked.
        segment->transform().SetPosition({p.x, p.y, p.z - 1});
        // A coin was laid if the index of the last one changed. The very first coin may use the
        // index already stored there, so that case is told by the coin going from inactive to
        // active.
        const int before = generator->oldIndexCoins;
        const bool wasActive = generator->listCoins[std::size_t(before)]->activeSelf();
        Step();
        GameObject* last = generator->listCoins[std::size_t(generator->oldIndexCoins)].get();
        if ((generator->oldIndexCoins != before || !wasActive) && last->activeSelf()) {
            // The coin hangs on the segment, which is what carries it towards the hero in later
            // steps.
            EXPECT_EQ(last->parent(), segment);
            EXPECT_NEAR(last->transform().position().y, 27.0f, 1e-4f);
            EXPECT_NEAR(last->transform().position().z, 50.0f, 1e-4f);
            return last->transform().position().x;
        }
        return std::nullopt;
    }

    std::vector<ItemInformation*> ActiveItems() const {
        std::vector<ItemInformation*> active;
        for (const auto& ref : generator->listItems)
            if (ref->activeSelf()) active.push_back(ref->GetComponent<ItemInformation>());
        return active;
    }

    HighItemsController* generator = nullptr;
    GameObject* segment = nullptr;
};

TEST_F(FloatingCoins, LineStartsInTheMiddleAndBendsBetweenMiddleAndOneSide) {
    for (std::uint64_t seed : {1u, 7u, 42u}) {
        SCOPED_TRACE(seed);
        // Fixed seeds make each flight repeatable, while three of them give lines with different
        // bends.
        Random::InitState(seed);
        // Each flight starts in the middle here; a later flight carries on in the lane the last
        // one left, which is not what this checks.
        generator->indexLane = generator->oldLane = 0;
        Modules::useRocket = true;
        // With a chance of 0 no power-ups are offered, leaving the line of coins alone.
        generator->percentItems = 0;
        std::vector<float> xs;
        std::vector<int> stepsBetween;
        int sinceLast = 0;
        for (int i = 0; i < 1200; ++i) {
            ++sinceLast;
            if (std::optional<float> x = StepWorld()) {
                xs.push_back(*x);
                stepsBetween.push_back(sinceLast);
                sinceLast = 0;
            }
        }
        // 1200 steps at one coin per five units give about 240 coins, so 100 is a loose floor that
        // keeps the checks below from running on next to nothing.
        ASSERT_GT(xs.size(), 100u);
        // The counting of gaps below starts at the second coin, since the first has no coin before
        // it to measure from.
        EXPECT_EQ(xs[0], 0.0f);
        // One coin per five units of world motion.
        for (std::size_t i = 1; i < stepsBetween.size(); ++i)
            EXPECT_EQ(stepsBetween[i], 5);

        // Runs of equal x: middle (15..29 first, then 13..27 after its half-lane coin),
        // one half-lane coin, a side run of 13..27, one half-lane coin of the same side, ...
        struct Run {
            float x;
            int count;
        };
        std::vector<Run> runs;
        // Groups neighbours of exactly equal x. For example 0, 0, 2.5, 5, 5 becomes (0, 2), (2.5,
        // 1), (5, 2).
        for (float x : xs) {
            if (!runs.empty() && runs.back().x == x)
                ++runs.back().count;
            else
                runs.push_back({x, 1});
        }
        runs.pop_back();  // cut off by the end of the flight
        ASSERT_GE(runs.size(), 5u);
        EXPECT_EQ(runs[0].x, 0.0f);
        EXPECT_GE(runs[0].count, 15);
        EXPECT_LE(runs[0].count, 29);
        for (std::size_t i = 1; i < runs.size(); ++i) {
            SCOPED_TRACE(i);
            // Runs repeat in fours: middle at 0, half lane at 1, side at 2, half lane at 3. So odd
            // runs are single coins at 2.5 or -2.5, as in 0, 2.5, 5, 2.5, 0.
            if (i % 2 == 1) {
                // The half-lane coin between a middle run and a side run, on that side.
                EXPECT_EQ(std::fabs(runs[i].x), 2.5f);
                EXPECT_EQ(runs[i].count, 1);
            } else {
                if (i % 4 == 2) {
                    // A half-lane coin at 2.5 must lead to the lane at 5, and one at -2.5 to the
                    // lane at -5.
                    EXPECT_EQ(runs[i].x, 2 * runs[i - 1].x);  // the side the half coin led to
                    // The last side run may have no run after it, as the cut-off one was dropped
                    // above.
                    if (i + 1 < runs.size()) {
                        EXPECT_EQ(runs[i + 1].x, runs[i - 1].x);  // and back the same way
                    }
                } else {
                    EXPECT_EQ(runs[i].x, 0.0f);
                }
                EXPECT_GE(runs[i].count, 13);
                EXPECT_LE(runs[i].count, 27);
            }
        }

        // The flight ends: everything the generator laid is gone in the next step.
        Modules::useRocket = false;
        Step();
        // Looks at the whole pool, not just the latest coin, because coins further down the line
        // must go too.
        for (const auto& coin : generator->listCoins)
            EXPECT_FALSE(coin->activeSelf());
        EXPECT_TRUE(generator->lockAllItem);
    }
}

TEST_F(FloatingCoins, TrampolineOffersTwoPowerUpsInTheOtherLanesOnTheEighthCoin) {
    Modules::useJumper = true;
    // The offer has to come even with a chance of 0, so on the trampoline it does not hang on the
    // draw.
    generator->percentItems = 0;
    std::vector<ItemInformation*> offered;
    // Stops at the first offer. Eight coins take about 40 steps, so 200 leaves ample room, and the
    // size check below fails if nothing was offered by then.
    for (int i = 0; i < 200 && offered.empty(); ++i) {
        StepWorld();
        offered = ActiveItems();
        if (!offered.empty()) {
            EXPECT_EQ(generator->runCoinLane, 8);
        }
    }
    ASSERT_EQ(offered.size(), 2u);
    std::vector<float> xs;
    for (ItemInformation* item : offered) {
        EXPECT_TRUE(item->startNow);
        EXPECT_NEAR(item->transform().position().z, 50.0f, 1e-4f);
        EXPECT_NEAR(item->transform().position().y, 27.0f, 1e-4f);
        xs.push_back(item->transform().position().x);
    }
    // The order of the two offers is left open, so they are sorted by x before comparing.
    std::sort(xs.begin(), xs.end());
    // The first run in the middle is at least 15 coins long, so at the eighth coin the line is
    // still at x 0 and the free lanes are those at -5 and 5.
    EXPECT_EQ(xs, (std::vector<float>{-5.0f, 5.0f}));  // the line is in the middle
}

TEST_F(FloatingCoins, JetpackFlightIsNeverOfferedAnotherFlight) {
    Modules::useRocket = true;
    generator->percentItems = 100;
    int offers = 0;
    // Flying this long gives hundreds of coins and so many chances for a wrong offer, which a
    // short flight might miss by luck.
    for (int i = 0; i < 3000; ++i) {
        StepWorld();
        for (ItemInformation* item : ActiveItems()) {
            EXPECT_NE(item->typeItem, TypeItems::jetpack);
            EXPECT_NE(item->typeItem, TypeItems::hoverbike);
            // An offer is counted only in the step that lays it, at z 50. One step later it is at
            // 49, so it is not counted again.
            if (std::fabs(item->transform().position().z - 50.0f) < 1e-3f) ++offers;
        }
    }
    // Without this the test would also pass if nothing was ever offered.
    EXPECT_GT(offers, 0);
}

}  // namespace
