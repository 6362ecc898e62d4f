// The magnet on real physics: which coins each carrier catches, the flight and the count, a coin
// never caught twice, and what becomes of coins in flight when the magnet or the run ends.
#include <gtest/gtest.h>

#include <string>

#include "core/ModulesTestSupport.h"
#include "hero/MagnetController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Graphic.h"
#include "world/HighItemsController.h"
#include "world/ItemInformation.h"
#include "world/MoveToMagnet.h"

using namespace engine;

namespace {

// The tests never ask a carrier to search. They place carriers and coins, run fixed frames and
// then read the coins' state, so a catch has to come from the carrier's own update against the
// physics world. Coins hang under the segment, which makes leaving it and coming back visible
// through their parent.
class Magnet : public ModulesTest {
protected:
    void SetUp() override {
        ModulesTest::SetUp();
        Modules::statusGame = StatusGame::play;
        hero = CreateObject("Hero");
        Modules::mainCharacter = hero;
        Modules::poolOthers = CreateObject("PoolOthers");
        Modules::poolOthers->AddComponent<HighItemsController>();
        Modules::textCoinPlay = CreateObject("TextCoin")->AddComponent<ui::Label>();
        segment = CreateObject("Segment");
    }

    // The carrier hangs under the hero, but its position is set after parenting and in world
    // space, so the expected distances don't depend on where the hero stands.
    MagnetController* Carrier(TypeMagnet type, Vec3 at) {
        GameObject* go = CreateObject("Carrier", hero);
        go->transform().SetPosition(at);
        auto* magnet = go->AddComponent<MagnetController>();
        magnet->typeMagnet = type;
        return magnet;
    }
    // A taken coin differs only in its inactive Model child. Its root stays active and its trigger
    // stays enabled, so a carrier still finds it in reach and has to refuse it by that child.
    GameObject* Coin(Vec3 at, bool taken = false) {
        GameObject* go = CreateObject("Coin", segment);
        go->transform().SetPosition(at);
        go->AddComponent<physics::BoxCollider>()->isTrigger = true;
        go->AddComponent<ItemInformation>()->typeItem = TypeItems::coin;
        CreateObject("Model", go)->SetActive(!taken);
        return go;
    }
    // One frame lasts exactly one fixed step, so counts convert straight into time: at 0.02 s a
    // step, 6 steps are 0.12 s.
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            world.Frame(Time::fixedDeltaTime);
    }
    // Counts the live flight components instead of looking for one, so a second catch of the same
    // coin shows as 2. A destroyed component may still be in the list and is skipped.
    static int Flights(const GameObject* coin) {
        int n = 0;
        for (const auto& c : coin->components())
            n += !c->IsDestroyed() && dynamic_cast<const MoveToMagnet*>(c.get());
        return n;
    }
    // Exactly one flight: a coin caught twice fails this check too.
    static bool Caught(const GameObject* coin) { return Flights(coin) == 1; }
    // Back on its segment, reset and hidden until the segment comes round again.
    void ExpectReturned(const GameObject* coin) {
        EXPECT_FALSE(coin->activeSelf());
        EXPECT_EQ(coin->parent(), segment);
        EXPECT_EQ(Flights(coin), 0);
        EXPECT_TRUE(coin->GetComponent<physics::BoxCollider>()->enabled());
    }

    // Built from the base fixture's world, so it exists before SetUp adds objects and is destroyed
    // before the base fixture.
    physics::PhysicsWorld physics{world};
    GameObject* hero = nullptr;
    GameObject* segment = nullptr;
};

// From the carrier at height 1 the centres lie about 4.1 (a), 7.9 (b) and 15.0 (far) away. The
// default radius has to separate the second from the third.
TEST_F(Magnet, PullsEveryCoinInReachToItselfAndCountsEachOnce) {
    MagnetController* magnet = Carrier(TypeMagnet::magnet, {0, 1, 0});
    GameObject* a = Coin({0, 0, 4});
    GameObject* b = Coin({5, 0, 6});
    GameObject* far = Coin({0, 0, 15});
    // At about 3.2 units this is the nearest coin of all, so distance can't be why it is left
    // alone.
    GameObject* taken = Coin({0, 0, 3}, true);
    Steps(6);  // the first search comes after 0.1 s
    EXPECT_TRUE(Caught(a));
    EXPECT_TRUE(Caught(b));
    EXPECT_FALSE(Caught(far));
    EXPECT_FALSE(Caught(taken));
    EXPECT_EQ(a->parent(), nullptr) << "no longer travels with the segment";
    EXPECT_FALSE(a->GetComponent<physics::BoxCollider>()->enabled());

    // Later searches still find nothing new among caught coins (their colliders are off, and
    // a caught coin is skipped anyway).
    magnet->radiusMagnet = 100;
    Steps(10);
    EXPECT_EQ(Flights(a), 1);
    EXPECT_EQ(Flights(b), 1);
    EXPECT_TRUE(Caught(far)) << "the wider reach takes it";

    // About 4 s, enough for the three flights to end. The taken coin lies within the wider radius
    // as well, yet the count stops at 3.
    Steps(200);
    EXPECT_EQ(Modules::coinPlayer, 3);
    EXPECT_EQ(Modules::textCoinPlay->text, "3");
    for (GameObject* coin : {a, b, far})
        ExpectReturned(coin);
    EXPECT_TRUE(taken->activeSelf());
}

TEST_F(Magnet, SneakersAndBoardTakeOnlyCoinsPassedOverInTheLane) {
    struct Case {
        const char* name;
        TypeMagnet type;
        bool magnetOn, sneakersOn;
        Vec3 coin;
        bool caught;
    };
    const Case cases[] = {
        {"sneakers, behind and below in the lane", TypeMagnet::sneaker, false, true, {0.4f, 0, -1}, true},
        {"sneakers, straight ahead", TypeMagnet::sneaker, false, true, {0, 0, 3}, false},
        {"sneakers, behind in the next lane", TypeMagnet::sneaker, false, true, {5, 0, -1}, false},
        {"sneakers, behind but above", TypeMagnet::sneaker, false, true, {0, 5, -1}, false},
        {"sneakers while the magnet is on", TypeMagnet::sneaker, true, true, {0, 0, -1}, false},
        {"board, behind and below", TypeMagnet::hoverboard, false, false, {0, 0, -1}, true},
        {"board while the sneakers are on", TypeMagnet::hoverboard, false, true, {0, 0, -1}, false},
        {"board while the magnet is on", TypeMagnet::hoverboard, true, false, {0, 0, -1}, false},
    };
    // With the hero at height 3, a coin at y 0 is below it and the one at y 5 is above it.
    hero->transform().SetPosition({0, 3, 0});  // in the air over the coins
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The flags are set before the carrier exists, so its first search already sees which
        // stronger item is on.
        Modules::useMagnet = c.magnetOn;
        Modules::usePower = c.sneakersOn;
        MagnetController* carrier = Carrier(c.type, {0, 3, 0});
        GameObject* coin = Coin(c.coin);
        Steps(6);
        EXPECT_EQ(Caught(coin), c.caught);
        if (c.caught) {
            EXPECT_EQ(coin->GetComponent<MoveToMagnet>()->myMagnet.get(), hero) << "flies to the hero";
        }
        Destroy(&carrier->gameObject());
        Destroy(coin);
        // One frame lets both removals finish, so the next case can't find the old carrier or
        // coin.
        Steps(1);
    }
}

TEST_F(Magnet, CoinsInFlightWhenTheMagnetEndsStillCountDuringTheRun) {
    MagnetController* magnet = Carrier(TypeMagnet::magnet, {0, 1, 0});
    GameObject* a = Coin({0, 0, 6});
    GameObject* b = Coin({-5, 0, 5});
    // Eight steps, 0.16 s, lie after the first search but before either coin arrives, so both are
    // in flight when the carrier goes.
    Steps(8);
    ASSERT_TRUE(Caught(a));
    ASSERT_TRUE(Caught(b));
    Destroy(&magnet->gameObject());  // the magnet's time is up
    Steps(1);
    EXPECT_EQ(a->GetComponent<MoveToMagnet>()->myMagnet.get(), hero);
    Steps(200);
    EXPECT_EQ(Modules::coinPlayer, 2);
    ExpectReturned(a);
    ExpectReturned(b);
}

TEST_F(Magnet, CoinsInFlightWhenTheRunEndsAreReturnedUncounted) {
    struct Case {
        const char* name;
        StatusGame status;
        bool magnetGone;
    };
    const Case cases[] = {
        {"crash, magnet still on", StatusGame::over, false},
        {"crash, magnet gone", StatusGame::over, true},
        {"run stopped, magnet gone", StatusGame::stop, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Modules::statusGame = StatusGame::play;
        Modules::coinPlayer = 0;
        // Held as a Ref because the clean-up asks for the carrier again after some cases have
        // already destroyed it.
        const Ref<GameObject> magnet = &Carrier(TypeMagnet::magnet, {0, 1, 0})->gameObject();
        GameObject* coin = Coin({0, 0, 6});
        Steps(8);
        ASSERT_TRUE(Caught(coin));
        // The status changes before the carrier is destroyed. In the other order the flight could
        // take the hero as its new target and count, as it does during play.
        Modules::statusGame = c.status;
        if (c.magnetGone) Destroy(magnet.get());
        Steps(1);
        ExpectReturned(coin);
        // Another 2 s show that the returned coin isn't counted late.
        Steps(100);
        EXPECT_EQ(Modules::coinPlayer, 0);
        Destroy(magnet.get());
        Destroy(coin);
        Steps(1);
    }
}

}  // namespace
