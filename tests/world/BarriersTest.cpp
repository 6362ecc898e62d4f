// Barriers and the bonus road: the start-up decision of a barrier and its alternative, moving
// obstacles within range, the switch-off behind the hero, the horn and lights once per pass,
// the default group of a touchable part, and the bonus tiles that give way under the hero.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/ModulesTestSupport.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/Clip.h"
#include "platform/engine/Time.h"
#include "world/BarrierController.h"
#include "world/BarrierInformation.h"
#include "world/BonusRoadDown.h"
#include "world/ItemInformation.h"

using namespace engine;

namespace {

// The hero stands at the origin, so a barrier's z is its distance ahead and negative values lie
// behind him. The guide is off, the game is in play and speedGame is 1, which lets the tests give
// movement per step directly.
class Barriers : public ModulesTest {
protected:
    void SetUp() override {
        ModulesTest::SetUp();
        Modules::gameGuide = "NO";
        Modules::statusGame = StatusGame::play;
        Modules::speedGame = 1;
        Modules::mainCharacter = CreateObject("Hero");
    }

    // The position is the middle of the barrier; its near end lies half a length closer. At the
    // default length of 5, a barrier at z 103.5 has its near end at 101.
    BarrierController* MakeBarrier(Vec3 at, float length = 5) {
        GameObject* go = CreateObject("Barrier");
        go->transform().SetPosition(at);
        auto* barrier = go->AddComponent<BarrierController>();
        barrier->lengthBarrier = length;
        // The member follows the newest barrier only, so a test must check the lights before it
        // makes another barrier.
        lights = CreateObject("Lights", go);
        barrier->listLights = lights;
        return barrier;
    }
    void Step() { world.Frame(Time::fixedDeltaTime); }

    GameObject* lights = nullptr;
};

TEST_F(Barriers, StartUpDecisionFollowsStatusGuideFlightAndChance) {
    struct Case {
        const char* name;
        StatusGame status;
        float nearEnd, length;
        bool guide, rocket, cable;
        int percentShow;
        bool present;
    };
    // In the menu and the fly scene a near end 30 ahead is too close and 31 is enough, while in
    // play even 2 will do. With the jetpack or the hoverbike a length of 3 is refused and 3.5
    // accepted. The guide, the end of the game and a chance of 0 each rule a barrier out.
    const Case cases[] = {
        {"menu, near end 30 ahead", StatusGame::menu, 30, 5, false, false, false, 100, false},
        {"menu, near end 31 ahead", StatusGame::menu, 31, 5, false, false, false, 100, true},
        {"fly scene, near end 30 ahead", StatusGame::flyScene, 30, 10, false, false, false, 100, false},
        {"play, close", StatusGame::play, 2, 5, false, false, false, 100, true},
        {"bonus effect, no bonus, close", StatusGame::bonusEffect, 10, 5, false, false, false, 100, false},
        {"guide", StatusGame::play, 80, 5, true, false, false, 100, false},
        {"game over", StatusGame::over, 80, 5, false, false, false, 100, false},
        {"jetpack, length 3", StatusGame::play, 40, 3, false, true, false, 100, false},
        {"jetpack, length 3.5", StatusGame::play, 40, 3.5f, false, true, false, 100, true},
        {"hoverbike, length 3", StatusGame::play, 40, 3, false, false, true, 100, false},
        {"never present", StatusGame::play, 40, 5, false, false, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Modules::statusGame = c.status;
        Modules::gameGuide = c.guide ? "YES" : "NO";
        Modules::useRocket = c.rocket;
        Modules::useCable = c.cable;
        // Turns the near end of the case into a middle: 30 ahead with length 5 gives z 32.5.
        BarrierController* barrier = MakeBarrier({0, 0, c.nearEnd + 0.5f * c.length}, c.length);
        barrier->percentShow = c.percentShow;
        // Both are set to the opposite of what a fresh pass needs, so the checks below show that
        // CallStart itself clears them.
        barrier->statusPlay = true;
        lights->SetActive(true);
        barrier->CallStart();
        EXPECT_EQ(barrier->gameObject().activeSelf(), c.present);
        EXPECT_EQ(barrier->startNow, c.present);
        if (c.present) {
            EXPECT_FALSE(barrier->statusPlay);
            EXPECT_FALSE(lights->activeSelf());
        }
    }
}

TEST_F(Barriers, AlternativeGroupOfPickupsReplacesABarrierThatIsNotPresent) {
    GameObject* group = CreateObject("Keys");
    std::vector<ItemInformation*> keys;
    for (int i = 0; i < 2; ++i) {
        GameObject* key = CreateObject("Key", group);
        key->transform().SetPosition({5.0f * float(i), 0, 60});
        keys.push_back(key->AddComponent<ItemInformation>());
        keys.back()->typeItem = TypeItems::key;
        // The keys are hidden one by one as well as through their group, so showing the group
        // alone would not be enough.
        key->SetActive(false);
    }
    group->SetActive(false);
    // From the second pass on, the group and its keys are already shown, and another absent
    // barrier must leave them that way.
    for (int pass = 0; pass < 5; ++pass) {
        BarrierController* barrier = MakeBarrier({0, 0, 60});
        barrier->percentShow = 0;
        barrier->objectOther = group;
        barrier->CallStart();
        EXPECT_FALSE(barrier->gameObject().activeSelf());
        EXPECT_TRUE(group->activeSelf());
        for (ItemInformation* key : keys)
            EXPECT_TRUE(key->gameObject().activeSelf() && key->startNow);
    }
}

TEST_F(Barriers, OncomingObstacleMovesOnlyWithinRangeAndHidesWhenPassed) {
    BarrierController* barrier = MakeBarrier({0, 0, 101 + 2.5f});
    barrier->speedMove = -0.2f;
    barrier->CallStart();
    Step();
    EXPECT_NEAR(barrier->transform().position().z, 103.5f, 1e-4f);  // near end 101: still
    // Near end exactly 100 ahead, which counts as within range: one step takes the middle from
    // 102.5 to 102.3.
    barrier->transform().SetPosition({0, 0, 100 + 2.5f});
    Step();
    EXPECT_NEAR(barrier->transform().position().z, 102.3f, 1e-4f);
    Step();
    EXPECT_NEAR(barrier->transform().position().z, 102.1f, 1e-4f);
    // The move per step is speedMove times speedGame, so 102.1 - 0.2 * 2 gives 101.7.
    Modules::speedGame = 2;
    Step();
    EXPECT_NEAR(barrier->transform().position().z, 101.7f, 1e-4f);
    // A cleared barrier is no longer moved.
    barrier->ResetBarrier();
    Step();
    EXPECT_NEAR(barrier->transform().position().z, 101.7f, 1e-4f);

    // Length 10, no extra distance: gone once the near end is 20 behind.
    BarrierController* train = MakeBarrier({0, 0, -19.9f + 5}, 10);
    train->CallStart();
    Step();
    EXPECT_TRUE(train->gameObject().activeSelf());
    train->transform().SetPosition({0, 0, -20.0f + 5});
    Step();
    EXPECT_FALSE(train->gameObject().activeSelf());

    BarrierController* far = MakeBarrier({0, 0, -20.0f + 5}, 10);
    // The extra distance moves the limit further back, so the place that hid the train does not
    // hide this one.
    far->farMoreHide = 5;
    far->CallStart();
    Step();
    EXPECT_TRUE(far->gameObject().activeSelf());
}

TEST_F(Barriers, HornAndLightsOncePerPassOnlyInTheHerosLane) {
    audio::AudioSystem sound{audio::AudioSystem::Options{audio::AudioSystem::Mode::silent}};
    auto* channel = CreateObject("Sfx")->AddComponent<audio::AudioSource>();
    // The barrier is handed a clip but no channel; it plays through the ones listed here.
    Modules::audioSource.emplace_back(channel);
    // One second of sound, much longer than a single step, so the channel is still playing when it
    // is checked.
    const audio::ClipPtr horn = audio::Clip::Create("horn", 8000, std::vector<float>(8000, 0.25f));

    struct Case {
        const char* name;
        Vec3 at;
        int percentPlay;
        bool considered, sounds;
    };
    // A pass is considered once the barrier's middle is at 70 or nearer, whatever the lane or the
    // chance. Sound and lights also need the hero's lane: 4.9 to the side still counts, a full 5
    // does not, and neither does 7 above.
    const Case cases[] = {
        {"in lane at 70", {0, 0, 70}, 100, true, true},
        {"beyond 70", {0, 0, 70.5f}, 100, false, false},
        {"next lane", {5, 0, 60}, 100, true, false},
        {"almost a lane off", {4.9f, 0, 60}, 100, true, true},
        {"7 above the hero", {0, 7, 60}, 100, true, false},
        {"chance 0", {0, 0, 60}, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The end of each case moves the hero to the barrier's place, so he is put back first. The
        // channel is emptied too, or the horn of the case before could pass for a new one.
        Modules::mainCharacter->transform().SetPosition({0, 0, 0});
        channel->Stop();
        channel->SetClip(nullptr);
        BarrierController* barrier = MakeBarrier(c.at);
        barrier->audioHorn = horn;
        barrier->percentPlay = c.percentPlay;
        barrier->CallStart();
        Step();
        // This flag says that the pass was decided, not that the horn sounded: the next lane sets
        // it and stays silent.
        EXPECT_EQ(barrier->statusPlay, c.considered);
        EXPECT_EQ(lights->activeSelf(), c.sounds);
        EXPECT_EQ(channel->isPlaying() && channel->clip() == horn, c.sounds);

        // Once considered, the pass is settled: the hero moving into its lane changes nothing.
        lights->SetActive(false);
        channel->Stop();
        Modules::mainCharacter->transform().SetPosition(c.at);
        barrier->transform().SetPosition({c.at.x, c.at.y, 50});
        Step();
        // The barrier beyond 70 is left out, because its pass was still open and moving it to 50
        // may well set it off.
        if (c.considered) {
            EXPECT_FALSE(lights->activeSelf());
            EXPECT_FALSE(channel->isPlaying());
        }
        Destroy(&barrier->gameObject());
    }
}

TEST_F(Barriers, TouchablePartStandsForItselfUnlessGivenAGroup) {
    GameObject* group = CreateObject("Group");
    auto* own = CreateObject("Part", group)->AddComponent<BarrierInformation>();
    auto* given = CreateObject("Part", group)->AddComponent<BarrierInformation>();
    given->parentBarrier = group;
    // The default is filled in during the first step, so a group has to be assigned before then to
    // be kept. The default is the part's own object, not the parent it hangs under.
    Step();
    EXPECT_EQ(own->parentBarrier.get(), &own->gameObject());
    EXPECT_EQ(given->parentBarrier.get(), group);
}

class BonusTiles : public Barriers {
protected:
    void SetUp() override {
        Barriers::SetUp();
        // The hero is told apart by this layer; an object without it, like the crate below, does
        // not set the tile off.
        Layers::Define(8, "Trel-Hero");
        Modules::mainCharacter->layer = 8;
        tile = CreateObject("Tile");
        tile->transform().SetPosition({0, 2, 30});
        down = tile->AddComponent<BonusRoadDown>();
        // The object that moves is the tile itself, so its own height shows the dip and the drop.
        down->parentTran = tile;
        // One frame lets the tile start up with its place and parentTran already set, before the
        // first touch.
        world.Frame(1 / 60.f);
    }
    void Touch(GameObject* other) {
        // Calls the collision handler directly, so no physics contact is needed and the moment of
        // the touch is exact.
        Collision collision;
        collision.gameObject = other;
        down->OnCollisionEnter(collision);
    }
    // Runs frames of 1/100 s for a while; gives the lowest and the final height of the tile.
    std::pair<float, float> Run(float seconds) {
        float lowest = tile->transform().position().y;
        // Adding 0.5 rounds to the nearest frame count, so 0.7 s is 70 frames even if the product
        // falls a hair short.
        for (int i = 0; i < int(seconds * 100 + 0.5f); ++i) {
            world.Frame(0.01f);
            lowest = std::min(lowest, tile->transform().position().y);
        }
        return {lowest, tile->transform().position().y};
    }

    GameObject* tile = nullptr;
    BonusRoadDown* down = nullptr;
};

TEST_F(BonusTiles, TileDipsSpringsBackDropsAndComesBackWhenShownAgain) {
    GameObject* other = CreateObject("Crate");  // only the hero sets a tile off
    Touch(other);
    EXPECT_FALSE(down->statusRun);

    Touch(Modules::mainCharacter.get());
    EXPECT_TRUE(down->statusRun);
    // The tile goes down 3.2, from 2 to about -1.2, and is back at 2 before the time is up.
    // GetStatusTrap stays false through this and the pause; it is true only during the drop.
    auto [lowest, after] = Run(0.7f);  // dip and spring back, the drop not yet due
    EXPECT_NEAR(lowest, 2 - 3.2f, 0.2f);
    EXPECT_NEAR(after, 2.0f, 0.2f);
    EXPECT_FALSE(down->GetStatusTrap());

    Touch(Modules::mainCharacter.get());  // a second landing in the same pass does nothing
    // startRunStart marks the dip, so a false value here means the second landing did not begin it
    // again.
    EXPECT_FALSE(down->startRunStart);

    bool dropping = false;
    // 60 frames are 0.6 s, more than the longest pause, part of which has already passed.
    for (int i = 0; i < 60 && !dropping; ++i) {
        world.Frame(0.01f);
        dropping = down->GetStatusTrap();
    }
    EXPECT_TRUE(dropping);  // within the 0.1..0.5 s pause
    // Long enough for the whole fall of 140, after which the trap state ends by itself.
    Run(2.2f);
    EXPECT_NEAR(tile->transform().position().y, 2 - 140.0f, 2.0f);
    EXPECT_FALSE(down->GetStatusTrap());

    // The segment is shown again: the tile is back in place and idle.
    tile->SetActive(false);
    tile->SetActive(true);
    EXPECT_NEAR(tile->transform().position().y, 2.0f, 1e-4f);
    EXPECT_FALSE(down->statusRun);
    Touch(Modules::mainCharacter.get());
    // A new touch begins the dip again, so being shown has also cleared the mark that made the
    // second landing count for nothing.
    EXPECT_TRUE(down->startRunStart);
}

TEST_F(BonusTiles, ActivationCancelsAPendingDrop) {
    Touch(Modules::mainCharacter.get());
    // Ends inside the pause: the dip is over and the drop has not begun, which the assertion below
    // confirms before the test goes on.
    Run(0.65f);
    ASSERT_FALSE(down->startRunStart || down->startRunEnd);  // waiting for the drop
    tile->SetActive(false);
    tile->SetActive(true);
    // One second outlasts the longest pause of 0.5 s, and a fall takes longer than what would
    // remain, so a drop that had survived would still be under way here.
    Run(1.0f);
    EXPECT_FALSE(down->GetStatusTrap());
    EXPECT_NEAR(tile->transform().position().y, 2.0f, 1e-4f);

    down->percentPlay = 0;  // a tile that never gives way
    Touch(Modules::mainCharacter.get());
    EXPECT_FALSE(down->statusRun);
}

}  // namespace
