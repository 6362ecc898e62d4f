// The hero's power-ups on a hero built for the test: a rig whose bones take the item models, a
// collider, a ray point and one clip per run set, in a world with physics, timer-bar templates
// and the run's labels. What each kind does, the caps, renewals, the multiplier, the run sets,
// the flights ending one another, the hoverboard call and its guide step, the continue strip,
// the ceiling test, and the mission, challenge and bonus-box rewards.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/ItemAddHero.h"
#include "core/ModulesTestSupport.h"
#include "hero/HeroController.h"
#include "localization/AllLanguages.h"
#include "platform/engine/Animator.h"
#include "platform/engine/ClipPlayer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"
#include "shop/PanelShowUseItem.h"
#include "world/PlayParticle.h"
#include "world/SegmentBuilder.h"

using engine::GameObject;

namespace {

// The name is what Playing() returns, so each run set needs a clip with its own name. The
// half-second length is the same for all.
engine::ClipPtr Clip(const char* name) {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = name;
    clip->length = 0.5f;
    return clip;
}

ui::Label* LabelOn(GameObject* object) {
    return object->AddComponent<ui::Label>();
}

// A test takes items through the hero's public entry points and reads the result from the Modules
// globals, the models on the rig, the timer bars and the playing clip. Most checks follow the call
// with no frame between, so they demand that the effect is complete when the call returns. Wait()
// is used where a delay is part of the behaviour.
class PowerUps : public ModulesTest {
protected:
    void SetUp() override {
        ModulesTest::SetUp();
        segments::SegmentBuilder::TerrainLayer();  // the tunnel roofs' layer
        Modules::statusGame = StatusGame::play;
        Modules::gameGuide = "NO";
        Modules::totalSkis = 3;
        // The hero comes first: BuildModels reads its codeBody and stores the board template in
        // it.
        BuildHero();
        BuildModels();
        BuildInterface();
    }

    // Hero ── Rig ── Spine ── Back       (jetpack, hoverbike)
    //     │       ├─ FootL, FootR        (sneakers)
    //     │       ├─ Hand                (magnet)
    //     │       └─ Feet                (board)
    //     ├─ myCollider (box 1 × 2 × 1 standing on the hero's feet)
    //     └─ PointCheckRay (inside the collider, so the hero's own box is no ceiling)
    void BuildHero() {
        heroObject = engine::CreateObject("Hero");
        GameObject* rig = engine::CreateObject("Rig", heroObject);
        GameObject* spine = engine::CreateObject("Spine", rig);
        engine::CreateObject("Back", spine);
        for (const char* bone : {"FootL", "FootR", "Hand", "Feet"})
            engine::CreateObject(bone, rig);
        hero = heroObject->AddComponent<HeroController>();
        hero->aniHero = heroObject->AddComponent<engine::ClipPlayer>();
        // Kinematic and without gravity, so physics doesn't pull the hero down and its position
        // changes only where code moves it.
        physics::Rigidbody* body = heroObject->AddComponent<physics::Rigidbody>();
        body->useGravity = false;
        body->isKinematic = true;
        collider = engine::CreateObject("myCollider", heroObject);
        physics::BoxCollider* box = collider->AddComponent<physics::BoxCollider>();
        // Size 2 around a centre at height 1 makes the box span 0 to 2. The ray point below sits
        // at 0.5, within that span.
        box->size = {1, 2, 1};
        box->center = {0, 1, 0};
        hero->myCollider = collider;
        GameObject* ray = engine::CreateObject("PointCheckRay", heroObject);
        ray->transform().SetLocalPosition({0, 0.5f, 0});
        hero->pointCheckRay = ray;
        Modules::mainCharacter = heroObject;

        // The board's call clip is left unset here. The test that needs it sets it, which also
        // covers a character without one.
        hero->aniRunNormal = Clip("RunNormal");
        hero->aniRunMagnet = Clip("RunMagnet");
        hero->aniRunSkis = Clip("RunSkis");
        hero->aniRunSkisMagnet = Clip("RunSkisMagnet");
        hero->aniRunRocket = Clip("RunRocket");
        hero->aniRunRocketMagnet = Clip("RunRocketMagnet");
        hero->aniRunCable = Clip("RunCable");
        hero->aniRunCableMagnet = Clip("RunCableMagnet");
        hero->aniRunJumper = Clip("RunJumper");
        hero->aniRunBonus = Clip("RunBonus");
        hero->aniFallRocket = Clip("FallRocket");
        hero->aniFallJumper = Clip("FallJumper");
        hero->aniFallCable = Clip("FallCable");
        hero->aniMoveUp = Clip("MoveUp");
    }

    // The template carries one setup row, matched to this hero by codeBody and naming the bone to
    // hang from, with no offset and unit scale. An instance should therefore end up under exactly
    // that bone.
    GameObject* Model(const char* name, const char* bone) {
        GameObject* model = world.CreateTemplate(name);
        model->AddComponent<ItemAddHero>()->setupItem.emplace_back(hero->codeBody, bone, engine::Vec3{},
                                                                   engine::Vec3{}, engine::Vec3::One());
        return model;
    }

    // The template names differ from the names the tests count, for example MagnetModel against
    // Magnet. A count thus finds only models that the hero attached and renamed. The calls need a
    // built hero.
    void BuildModels() {
        Modules::itemShoeLeft = Model("ShoeModelL", "FootL");
        Modules::itemShoeRight = Model("ShoeModelR", "FootR");
        Modules::itemMagnet = Model("MagnetModel", "Hand");
        Modules::itemRocket = Model("RocketModel", "Back");
        Modules::itemCable = Model("CableModel", "Back");
        hero->mySkis = Model("BoardModel", "Feet");
    }

    GameObject* BarTemplate(const char* name) {
        GameObject* bar = world.CreateTemplate(name);
        engine::CreateObject("Icon", bar)->AddComponent<ui::Image>();
        engine::CreateObject("RunTime", bar)->AddComponent<ui::Image>();
        LabelOn(engine::CreateObject("Number", bar));
        return bar;
    }

    void BuildInterface() {
        Modules::containMesItems = engine::CreateObject("ContainMesItems");
        Modules::panelShowEatItemsLeft = BarTemplate("BarLeft");
        Modules::panelShowEatItemsRight = BarTemplate("BarRight");
        // The position in this list is the icon's number: 0 belongs to the hoverboard and 1 to 5
        // to the timed kinds in the table below. Separate sprite objects let the tests compare by
        // identity.
        for (int i = 0; i < 6; ++i) {
            auto icon = std::make_shared<ui::Sprite>();
            icon->name = "Icon" + std::to_string(i);
            Modules::listIconItem.push_back(icon);
        }
        coinText = LabelOn(engine::CreateObject("TextCoinPlay"));
        xPointText = LabelOn(engine::CreateObject("TextXPointPlay"));
        Modules::textCoinPlay = coinText;
        Modules::textXPointPlay = xPointText;
        // The notice for an added multiplier is a template too. The instances appear under the
        // container set below, where the multiplier test counts them.
        GameObject* notice = world.CreateTemplate("EffectAddPoint");
        LabelOn(engine::CreateObject("TextXPoint", notice));
        Modules::panelEffectAddPoint = notice;
        Modules::containEffectAddPoint = engine::CreateObject("ContainEffectAddPoint");
        GameObject* speed = engine::CreateObject("ParSpeedFly");
        speedEffect = speed->AddComponent<PlayParticle>();
        // Much longer than any wait in these tests, so when IsPlay() turns false the hero has
        // stopped the effect and it hasn't simply run out.
        speedEffect->duration = 100;
        Modules::parSpeedFly = speed;
    }

    // x is the item's position across the track, which matters for kinds that move the hero to a
    // lane. useBuy separates a booster spent from the stock from one picked up on the road.
    void Take(TypeItems kind, float x = 0, bool useBuy = false) { hero->RunFunctionItem(kind, x, useBuy); }

    // Searches the whole tree below the hero, since models hang from bones at different depths.
    // The hero object itself isn't counted.
    int Models(std::string_view name) const {
        int n = 0;
        Count(*heroObject, name, n);
        return n;
    }
    // Adds to n at every level, so equal names on different branches sum up and a model attached
    // twice gives 2.
    static void Count(const GameObject& object, std::string_view name, int& n) {
        for (const GameObject* child : object.transform().children()) {
            n += child->name == name;
            Count(*child, name, n);
        }
    }
    // Reads the container afresh on each call and keeps its child order. Children without the bar
    // component are passed over.
    std::vector<PanelShowUseItem*> Bars() const {
        std::vector<PanelShowUseItem*> bars;
        for (GameObject* child : Modules::containMesItems->transform().children())
            if (PanelShowUseItem* bar = child->GetComponent<PanelShowUseItem>()) bars.push_back(bar);
        return bars;
    }
    // Counting shows a duplicate bar, which BarOf would hide by returning the first match.
    int BarsOf(TypeItems kind) const {
        int n = 0;
        for (PanelShowUseItem* bar : Bars())
            n += bar->codeItemNow == kind;
        return n;
    }
    // Returns null when the kind has no bar, so callers assert on the pointer before using it.
    PanelShowUseItem* BarOf(TypeItems kind) const {
        for (PanelShowUseItem* bar : Bars())
            if (bar->codeItemNow == kind) return bar;
        return nullptr;
    }
    // Returns the raw sprite pointer, because the tests ask for the very object in listIconItem
    // and not one with an equal name.
    const ui::Sprite* BarIcon(const PanelShowUseItem* bar) const {
        const GameObject* icon = bar->gameObject().FindChild("Icon");
        return icon->GetComponent<ui::Image>()->sprite.get();
    }
    // A stopped player may still remember its last clip, so the name counts only while it plays.
    // An empty string therefore means that nothing is running.
    std::string Playing() const {
        const engine::AnimationClip* clip = hero->aniHero->current();
        return clip && hero->aniHero->isPlaying() ? clip->name : "";
    }
    // The hero widens its collider through the transform's scale and not the box size: 1 on the
    // ground, 2 in a flight.
    float ColliderWidth() const { return collider->transform().localScale().x; }
    // Runs whole fixed frames until the time is covered, so it may overshoot by a fraction of a
    // step but doesn't stop short. Callers add a small margin to the delay they wait out.
    void Wait(float seconds) {
        for (float t = 0; t < seconds; t += engine::Time::fixedDeltaTime)
            world.Frame(engine::Time::fixedDeltaTime);
    }

    physics::PhysicsWorld physics{world};
    GameObject* heroObject = nullptr;
    HeroController* hero = nullptr;
    GameObject* collider = nullptr;
    ui::Label* coinText = nullptr;
    ui::Label* xPointText = nullptr;
    PlayParticle* speedEffect = nullptr;
};

// ---- what each kind does ----

TEST_F(PowerUps, CountersMoveByOneAndAreSavedAtOnce) {
    // A row points at the counter itself, so one loop can check different globals. The saved key
    // is compared only where a row names one.
    struct Case {
        const char* name;
        TypeItems kind;
        bool useBuy;
        int* total;
        const char* savedKey;  // null: not a saved total
    };
    const Case cases[] = {
        {"coin", TypeItems::coin, false, &Modules::coinPlayer, nullptr},
        {"key", TypeItems::key, false, &Modules::totalKey, "SaveKey"},
        {"hoverboard", TypeItems::hoverboard, false, &Modules::totalSkis, "SaveSkis"},
        {"head start", TypeItems::headStart, false, &Modules::totalHeadStart, "SaveHeadStart"},
        {"score booster picked up", TypeItems::scoreBooster, false, &Modules::totalScoreBooster,
         "SaveScoreBooster"},
        {"mystery box", TypeItems::mysteryBox, false, &Modules::totalMysteryBox, nullptr},
        {"score booster spent", TypeItems::scoreBooster, true, &Modules::xPointPlayer, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one state and aren't reset between them, so the starting value is read
        // afresh: hoverboards go from 3 to 4, and the save must read "4".
        const int before = *c.total;
        Take(c.kind, 0, c.useBuy);
        EXPECT_EQ(*c.total, before + 1);
        if (c.savedKey) {
            EXPECT_EQ(Saved(c.savedKey), std::to_string(before + 1));
        }
    }
    EXPECT_EQ(coinText->text, "1");
    EXPECT_EQ(Modules::totalScoreBooster, 1) << "spending a booster does not add one to the stock";
}

TEST_F(PowerUps, AKeyPickedUpAtTheTopOfTheIntRangeKeepsTheTotal) {
    // Adding one to INT_MAX would overflow a signed int, which is undefined behaviour. The pickup
    // has to leave the total as it is and still write the save.
    Modules::totalKey = INT_MAX;
    Take(TypeItems::key, 0, false);
    EXPECT_EQ(Modules::totalKey, INT_MAX);
    EXPECT_EQ(Saved("SaveKey"), "2147483647");
}

TEST_F(PowerUps, TimedAndFlyingKindsFollowTheirRow) {
    // One row holds all that a kind changes. An empty clip means that the kind starts none, and
    // the world speed also marks the flights: 1.5 or 2 for them, 1 for the rest.
    struct Case {
        const char* name;
        TypeItems kind;
        bool* flag;
        std::vector<const char*> models;
        int icon;  // -1: no timer bar
        int distanceEnemy;
        float worldSpeed;
        TypeAniRun runSet;
        const char* clip;
    };
    const Case cases[] = {
        {"sneaker",
         TypeItems::sneaker,
         &Modules::usePower,
         {"ShoeLeft", "ShoeRight"},
         1,
         1,
         1,
         TypeAniRun::runNormal,
         ""},
        {"magnet",
         TypeItems::magnet,
         &Modules::useMagnet,
         {"Magnet"},
         2,
         1,
         1,
         TypeAniRun::runMagnet,
         "RunMagnet"},
        {"jetpack",
         TypeItems::jetpack,
         &Modules::useRocket,
         {"Rocket"},
         3,
         2,
         2,
         TypeAniRun::runRocket,
         "RunRocket"},
        {"trampoline",
         TypeItems::trampoline,
         &Modules::useJumper,
         {},
         -1,
         2,
         1.5f,
         TypeAniRun::runJumper,
         "RunJumper"},
        {"xpoint", TypeItems::xpoint, &Modules::useXPoint, {}, 4, 1, 1, TypeAniRun::runNormal, ""},
        {"hoverbike",
         TypeItems::hoverbike,
         &Modules::useCable,
         {"Cable"},
         5,
         2,
         2,
         TypeAniRun::runCable,
         "RunCable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reset clears the globals but not the hero, which lives on through all rows. So the
        // globals are filled again here, and the hero's run set, clip and position are put back by
        // hand.
        ResetModulesToInitialValues();
        Modules::statusGame = StatusGame::play;
        Modules::mainCharacter = heroObject;
        BuildModels();
        BuildInterface();
        hero->typeAniRun = TypeAniRun::runNormal;
        // Without the stop, the clip of the row before would still play, and the sneaker row,
        // which expects none, would fail.
        hero->aniHero->Stop();
        heroObject->transform().SetPosition({0, 0, 0});

        // 4.6 is deliberately not a lane centre. A flight must turn it into the right lane,
        // hero->moveLeftRight, while the other kinds ignore it and leave the hero at 0.
        Take(c.kind, 4.6f);  // an item in the right lane

        EXPECT_TRUE(*c.flag);
        for (const char* model : c.models)
            EXPECT_EQ(Models(model), 1) << model;
        if (c.icon < 0) {
            EXPECT_TRUE(Bars().empty());
        } else {
            ASSERT_EQ(Bars().size(), 1u);
            EXPECT_EQ(Bars()[0]->codeItemNow, c.kind);
            // Compares pointers, so it proves which entry of the icon list was used even though
            // the sprites carry no picture.
            EXPECT_EQ(BarIcon(Bars()[0]), Modules::listIconItem[std::size_t(c.icon)].get());
        }
        EXPECT_EQ(Modules::distanceEnemy, c.distanceEnemy);
        EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, c.worldSpeed);
        EXPECT_EQ(hero->typeAniRun, c.runSet);
        EXPECT_EQ(Playing(), c.clip);
        // The speed column decides three checks at once: collider width 2 or 1, the speed effect
        // on or off, and whether the hero changed lanes.
        const bool flight = c.worldSpeed > 1;
        EXPECT_FLOAT_EQ(ColliderWidth(), flight ? 2.0f : 1.0f);
        EXPECT_EQ(speedEffect->IsPlay(), flight);
        // The flying kinds take the hero to the item's lane.
        EXPECT_FLOAT_EQ(heroObject->transform().position().x, flight ? hero->moveLeftRight : 0.0f);
        // Tidy the models away for the next case.
        hero->ResetItemUse();
        // Stripping the models doesn't replace this call: it ends what a flight leaves on the
        // hero, so the width and the speed effect start the next row from normal.
        hero->RemoveEffectItemFly();
        // Loops over a copy of the child list, because destroying a bar may change the list being
        // walked.
        for (GameObject* bar : std::vector<GameObject*>(Modules::containMesItems->transform().children()))
            engine::Destroy(bar);
    }
}

TEST_F(PowerUps, StocksStopAtTheirCapsWhileKeysAndBoxesDoNot) {
    // Capped rows start one below the limit: the first pickup reaches it and the second must
    // change nothing, as in 9998, 9999, 9999. Keys and boxes take both, 50000 to 50002.
    struct Case {
        const char* name;
        TypeItems kind;
        int* total;
        int start;
        int expected;  // after two pickups
    };
    const Case cases[] = {
        {"hoverboards", TypeItems::hoverboard, &Modules::totalSkis, 9998, 9999},
        {"head starts", TypeItems::headStart, &Modules::totalHeadStart, 9, 10},
        {"score boosters", TypeItems::scoreBooster, &Modules::totalScoreBooster, 6, 7},
        {"keys", TypeItems::key, &Modules::totalKey, 50000, 50002},
        {"mystery boxes", TypeItems::mysteryBox, &Modules::totalMysteryBox, 50000, 50002},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        *c.total = c.start;
        Take(c.kind);
        Take(c.kind);
        EXPECT_EQ(*c.total, c.expected);
    }
}

TEST_F(PowerUps, APowerUpTakenAgainKeepsOneModelAndRestartsItsBar) {
    // The order matters for the counts at the end. The hoverbike comes last and ends the jetpack,
    // so Cable is there once and Rocket not at all.
    for (TypeItems kind : {TypeItems::sneaker, TypeItems::magnet, TypeItems::xpoint, TypeItems::jetpack,
                           TypeItems::hoverbike}) {
        SCOPED_TRACE(int(kind));
        Take(kind);
        PanelShowUseItem* bar = BarOf(kind);
        ASSERT_NE(bar, nullptr);
        // Any value above zero would do: it stands for a bar that has already run for a while. The
        // pointer is kept across the second pickup, so a zero read through it shows that the same
        // bar was restarted.
        bar->runTimeCool = 100;
        // With the clip stopped, a second pickup that played it again would be seen.
        hero->aniHero->Stop();
        Take(kind);
        EXPECT_EQ(bar->runTimeCool, 0);
        EXPECT_EQ(BarsOf(kind), 1);
        if (kind == TypeItems::magnet) {
            EXPECT_FALSE(hero->aniHero->isPlaying()) << "the run clip is not played again";
        }
    }
    for (const char* model : {"ShoeLeft", "ShoeRight", "Magnet", "Cable"})
        EXPECT_EQ(Models(model), 1) << model;
    EXPECT_EQ(Models("Rocket"), 0) << "the hoverbike took the jetpack off";
}

// ---- the multiplier ----

TEST_F(PowerUps, TheMultiplierDoublesOnceAndGivesOnlyTheDoublingBack) {
    // The trace is 3, doubled to 6 with 3 remembered in numberXpoint, then 7 after a booster, and
    // 7 − 3 = 4 at the end. Halving instead would give 3 and lose the booster.
    Modules::xPointPlayer = 3;
    xPointText->text = "x3";
    Take(TypeItems::xpoint);
    EXPECT_EQ(Modules::xPointPlayer, 6);
    EXPECT_EQ(Modules::numberXpoint, 3);
    ASSERT_EQ(Modules::containEffectAddPoint->transform().childCount(), 1);
    const GameObject* notice = Modules::containEffectAddPoint->transform().GetChild(0);
    EXPECT_EQ(notice->FindChild("TextXPoint")->GetComponent<ui::Label>()->text, "+3");
    EXPECT_EQ(xPointText->text, "x3") << "the label waits for the notice";
    // Just over 0.3 s of frames lets the notice finish, and only then does the label take the new
    // value.
    Wait(0.32f);
    EXPECT_EQ(xPointText->text, "x6");

    Take(TypeItems::xpoint);  // already on: no second doubling
    EXPECT_EQ(Modules::xPointPlayer, 6);
    Take(TypeItems::scoreBooster, 0, true);
    EXPECT_EQ(Modules::xPointPlayer, 7);

    // The ending subtracts the remembered amount and clears the flag. The flag is what makes the
    // second call below harmless, since otherwise it would take another 3 away.
    hero->RemoveXPointItem();
    EXPECT_EQ(Modules::xPointPlayer, 4) << "the booster outlives the multiplier";
    EXPECT_EQ(xPointText->text, "x4");
    EXPECT_FALSE(Modules::useXPoint);
    hero->RemoveXPointItem();  // a second ending gives nothing back
    EXPECT_EQ(Modules::xPointPlayer, 4);
}

// ---- run sets ----

TEST_F(PowerUps, TheMagnetAndTheBoardSwitchTheRunSet) {
    using Change = void (*)(HeroController&);
    // Lambdas without captures convert to plain function pointers, so a table row can carry the
    // call it tests.
    const Change addMagnet = [](HeroController& h) { h.SetAniAddMagnet(); };
    const Change removeMagnet = [](HeroController& h) { h.SetAniRemoveMagnet(); };
    const Change removeSkis = [](HeroController& h) { h.SetAniRemoveSkis(); };
    struct Case {
        const char* name;
        Change change;
        TypeAniRun from, to;
        const char* clip;  // "" when nothing new plays
    };
    // The trampoline has no magnet variant, so the magnet leaves its run set alone. Rows whose set
    // stays the same expect no clip, which means the current animation isn't restarted.
    const Case cases[] = {
        {"magnet on, running", addMagnet, TypeAniRun::runNormal, TypeAniRun::runMagnet, "RunMagnet"},
        {"magnet on, board", addMagnet, TypeAniRun::runSkis, TypeAniRun::runSkisMagnet, "RunSkisMagnet"},
        {"magnet on, jetpack", addMagnet, TypeAniRun::runRocket, TypeAniRun::runRocketMagnet,
         "RunRocketMagnet"},
        {"magnet on, hoverbike", addMagnet, TypeAniRun::runCable, TypeAniRun::runCableMagnet,
         "RunCableMagnet"},
        {"magnet on, trampoline", addMagnet, TypeAniRun::runJumper, TypeAniRun::runJumper, ""},
        {"magnet on twice", addMagnet, TypeAniRun::runMagnet, TypeAniRun::runMagnet, ""},
        {"magnet off, running", removeMagnet, TypeAniRun::runMagnet, TypeAniRun::runNormal, "RunNormal"},
        {"magnet off, board", removeMagnet, TypeAniRun::runSkisMagnet, TypeAniRun::runSkis, "RunSkis"},
        {"magnet off, jetpack", removeMagnet, TypeAniRun::runRocketMagnet, TypeAniRun::runRocket,
         "RunRocket"},
        {"magnet off, hoverbike", removeMagnet, TypeAniRun::runCableMagnet, TypeAniRun::runCable, "RunCable"},
        {"board off", removeSkis, TypeAniRun::runSkis, TypeAniRun::runNormal, "RunNormal"},
        {"board off, magnet", removeSkis, TypeAniRun::runSkisMagnet, TypeAniRun::runMagnet, "RunMagnet"},
        {"board off, no board", removeSkis, TypeAniRun::runRocket, TypeAniRun::runRocket, ""},
    };
    Modules::moreSpeedAni = 0.5f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The state is written directly, without taking any item, so each row tests the switch
        // from one run set alone. The stop makes a newly started clip the only one that can be
        // playing.
        hero->typeAniRun = c.from;
        hero->aniHero->Stop();
        c.change(*hero);
        EXPECT_EQ(hero->typeAniRun, c.to);
        EXPECT_EQ(Playing(), c.clip);
        // Tests for a non-empty name. Wrap mode and speed mean something only when the switch has
        // started a clip.
        if (*c.clip) {
            EXPECT_EQ(hero->aniHero->wrapMode(), engine::WrapMode::loop);
            EXPECT_FLOAT_EQ(hero->aniHero->speed(), Modules::maxSpeedAni);  // 3.0 + 0.5 capped
        }
    }
}

TEST_F(PowerUps, EachFlightEndsTheOtherTwo) {
    // The expected values describe the second flight alone: its flag, its model, its run set and
    // its speed. Anything left from the first would show up beside them.
    struct Case {
        const char* name;
        TypeItems first, second;
        bool magnet;
        TypeAniRun runSet;
        float worldSpeed;
    };
    const Case cases[] = {
        {"hoverbike, then jetpack", TypeItems::hoverbike, TypeItems::jetpack, false, TypeAniRun::runRocket,
         2},
        {"jetpack, then hoverbike, magnet on", TypeItems::jetpack, TypeItems::hoverbike, true,
         TypeAniRun::runCableMagnet, 2},
        {"trampoline, then jetpack", TypeItems::trampoline, TypeItems::jetpack, false, TypeAniRun::runRocket,
         2},
        // The trampoline keeps its own 1.5 × speed-up after the hoverbike's ending stopped the old one.
        {"hoverbike, then trampoline", TypeItems::hoverbike, TypeItems::trampoline, false,
         TypeAniRun::runJumper, 1.5f},
        {"jetpack, then trampoline", TypeItems::jetpack, TypeItems::trampoline, false, TypeAniRun::runJumper,
         1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the flag is set, with no magnet model. The run set of the second flight is chosen
        // from the flag, so the hoverbike row must end in runCableMagnet.
        Modules::useMagnet = c.magnet;
        hero->typeAniRun = TypeAniRun::runNormal;
        Take(c.first);
        Take(c.second);
        const bool rocket = c.second == TypeItems::jetpack, cable = c.second == TypeItems::hoverbike;
        EXPECT_EQ(Modules::useRocket, rocket);
        EXPECT_EQ(Modules::useCable, cable);
        EXPECT_EQ(Modules::useJumper, c.second == TypeItems::trampoline);
        EXPECT_EQ(Models("Rocket"), rocket ? 1 : 0);
        EXPECT_EQ(Models("Cable"), cable ? 1 : 0);
        EXPECT_EQ(hero->typeAniRun, c.runSet);
        EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, c.worldSpeed);
        // Still 2: ending the first flight must not narrow the collider after the second has
        // begun, and the widening must not stack to 4.
        EXPECT_FLOAT_EQ(ColliderWidth(), 2.0f);
        hero->ResetItemUse();
        // The flags are cleared by hand so the next row's first item starts with no flight under
        // way.
        Modules::useRocket = Modules::useCable = Modules::useJumper = false;
    }
}

TEST_F(PowerUps, AFlightPutsTheBoardAwayAndItsEndingReturnsToTheBoardRun) {
    hero->UseSkis();
    // The pointer is kept to show that the flight hides this same board and holds it in skisHide,
    // and doesn't destroy it.
    GameObject* board = hero->skisNow.get();
    ASSERT_NE(board, nullptr);
    Modules::useMagnet = true;
    Take(TypeItems::jetpack);
    EXPECT_FALSE(board->activeSelf());
    EXPECT_EQ(hero->skisHide.get(), board);
    EXPECT_EQ(hero->typeAniRun, TypeAniRun::runRocketMagnet);

    // Two states part here. mesAniRunNow names the fall clip playing now, while typeAniRun already
    // holds the set to run in afterwards: board plus magnet, because both are still in use.
    hero->RemoveRocketItem(true);
    EXPECT_EQ(Playing(), "FallRocket");
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::fallRocket);
    EXPECT_EQ(hero->typeAniRun, TypeAniRun::runSkisMagnet);
    EXPECT_FALSE(Modules::useRocket);
    EXPECT_EQ(Models("Rocket"), 0);
    EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, 1);
    EXPECT_FLOAT_EQ(ColliderWidth(), 1);
    EXPECT_FALSE(speedEffect->IsPlay());
}

TEST_F(PowerUps, AFlightEndsWithItsOwnFallClipWhenTheCharacterHasOne) {
    // The member pointer names the clip field a row depends on, so the test can take that clip
    // away and put it back without a branch for each flight.
    struct Case {
        TypeAniRun runSet;
        engine::ClipPtr HeroController::*fall;
        TypeAniRun fallState;
    };
    const Case cases[] = {
        {TypeAniRun::runRocket, &HeroController::aniFallRocket, TypeAniRun::fallRocket},
        {TypeAniRun::runRocketMagnet, &HeroController::aniFallRocket, TypeAniRun::fallRocket},
        {TypeAniRun::runJumper, &HeroController::aniFallJumper, TypeAniRun::fallJumper},
        {TypeAniRun::runCable, &HeroController::aniFallCable, TypeAniRun::fallCable},
        {TypeAniRun::runCableMagnet, &HeroController::aniFallCable, TypeAniRun::fallCable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.runSet));
        for (bool withClip : {true, false}) {
            // Rows share clip fields, for example both rocket rows, so the clip is restored below.
            // Otherwise the later row would run its first half without one.
            const engine::ClipPtr saved = hero->*c.fall;
            if (!withClip) hero->*c.fall = nullptr;
            hero->typeAniRun = c.runSet;
            // Both states start equal, so an unchanged mesAniRunNow shows that without a fall clip
            // the ending only selects the next run set.
            hero->mesAniRunNow = c.runSet;
            hero->aniHero->Stop();
            hero->SetAniRemoveJumperRocketCable();
            EXPECT_EQ(hero->mesAniRunNow, withClip ? c.fallState : c.runSet);
            EXPECT_EQ(hero->aniHero->isPlaying(), withClip);
            // The next set follows the items in use and not the old set's name: runRocketMagnet
            // also ends in runNormal here, as the magnet flag is off.
            EXPECT_EQ(hero->typeAniRun, TypeAniRun::runNormal);
            hero->*c.fall = saved;
        }
    }
}

TEST_F(PowerUps, TheBalloonEndsEveryFlight) {
    Take(TypeItems::jetpack);
    // The balloon arrives while the jetpack is on, so the speed, model and flag checks below prove
    // that the jetpack was ended. The x of −3 must become the left lane, −moveLeftRight.
    Take(TypeItems::balloon, -3.0f);
    EXPECT_EQ(Modules::statusGame, StatusGame::flyScene);
    EXPECT_FALSE(Modules::useRocket || Modules::useCable || Modules::useJumper);
    EXPECT_EQ(Models("Rocket"), 0);
    EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, 1);
    EXPECT_EQ(hero->typeAniRun, TypeAniRun::runNormal);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::balloonUp);
    EXPECT_EQ(Playing(), "MoveUp");
    EXPECT_FLOAT_EQ(heroObject->transform().position().x, -hero->moveLeftRight);
    // The done flags must all be set: a lane change, jump or bounce left unfinished would
    // otherwise run on during the lift.
    EXPECT_TRUE(hero->doneMoveLeftRight && hero->doneJumpHero && hero->doneBackHero);
}

TEST_F(PowerUps, TheBonusRoadEndsEveryPowerUp) {
    Modules::xPointPlayer = 2;
    // The board is called before the jetpack because a call in flight is refused. The jetpack then
    // hides it, so the bonus road has to remove a hidden board as well.
    hero->UseSkis();
    for (TypeItems kind : {TypeItems::sneaker, TypeItems::magnet, TypeItems::xpoint, TypeItems::jetpack})
        Take(kind);
    // Confirms the doubling from 2 to 4, so the 2 expected after the bonus road is a real return
    // and not a value that never changed.
    ASSERT_EQ(Modules::xPointPlayer, 4);

    Take(TypeItems::roadBonus);

    EXPECT_FALSE(Modules::useSkis || Modules::usePower || Modules::useMagnet || Modules::useXPoint ||
                 Modules::useRocket || Modules::useCable);
    for (const char* model : {"Skis", "ShoeLeft", "ShoeRight", "Magnet", "Rocket"})
        EXPECT_EQ(Models(model), 0) << model;
    EXPECT_EQ(Modules::xPointPlayer, 2);
    EXPECT_TRUE(Modules::useBonus);
    EXPECT_EQ(Modules::statusGame, StatusGame::bonusEffect);
    EXPECT_FALSE(Modules::allowUseHoverbike);
    EXPECT_EQ(Modules::distanceEnemy, 2);
    EXPECT_EQ(hero->typeAniRun, TypeAniRun::runNormal);
    // The bonus clip plays while typeAniRun holds the normal set, so the clip playing now and the
    // run set differ here as they do after a flight.
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::runBonus);
    EXPECT_EQ(Playing(), "RunBonus");
    EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, 1);
}

// ---- the hoverboard ----

TEST_F(PowerUps, ADoubleTapCallsABoardOnlyWhenOneCanBeCalled) {
    struct Case {
        const char* name;
        StatusGame status;
        bool bonus, skis, rocket;
        int stock;
        const char* guide;
        int step;
    };
    // Each row breaks a single condition and leaves the others met, so a refusal points to that
    // condition. The guide row has a full stock and stands at step 2, before the guide asks for a
    // board.
    const Case refused[] = {
        {"outside play", StatusGame::start, false, false, false, 3, "NO", 0},
        {"on the bonus road", StatusGame::play, true, false, false, 3, "NO", 0},
        {"a board already on", StatusGame::play, false, true, false, 3, "NO", 0},
        {"flying", StatusGame::play, false, false, true, 3, "NO", 0},
        {"no board in stock", StatusGame::play, false, false, false, 0, "NO", 0},
        {"the guide has not asked yet", StatusGame::play, false, false, false, 3, "YES", 2},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        Modules::statusGame = c.status;
        Modules::useBonus = c.bonus;
        // For the row with a board on, only the flag is set and no model is attached. The check
        // for zero models therefore also catches a second board.
        Modules::useSkis = c.skis;
        Modules::useRocket = c.rocket;
        Modules::totalSkis = c.stock;
        Modules::gameGuide = c.guide;
        Modules::stepGuide = c.step;
        hero->UseSkis();
        EXPECT_EQ(Models("Skis"), 0);
        EXPECT_EQ(Modules::totalSkis, c.stock);
        EXPECT_EQ(Modules::stepGuide, c.step);
        EXPECT_TRUE(Bars().empty());
    }
}

TEST_F(PowerUps, ABoardCalledIsTakenFromTheStockAndRidden) {
    // runSet and playing are separate because a call clip, where the character has one, plays
    // first while the run set is already the board's.
    struct Case {
        const char* name;
        bool magnet;
        bool callClip;
        TypeAniRun runSet, playing;
        const char* clip;
    };
    const Case cases[] = {
        {"running", false, false, TypeAniRun::runSkis, TypeAniRun::runSkis, "RunSkis"},
        {"with the magnet", true, false, TypeAniRun::runSkisMagnet, TypeAniRun::runSkisMagnet,
         "RunSkisMagnet"},
        {"a character with a call clip", false, true, TypeAniRun::runSkis, TypeAniRun::callSkis, "CallSkis"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The flag is cleared before each call, or the call would be refused as a board already
        // on. The stock goes back to 3, so each row expects 2 left.
        Modules::useSkis = false;
        Modules::useMagnet = c.magnet;
        Modules::totalSkis = 3;
        // The starting run set agrees with the magnet flag, as it would in a run, so the board has
        // a consistent state to switch from.
        hero->typeAniRun = c.magnet ? TypeAniRun::runMagnet : TypeAniRun::runNormal;
        hero->aniCallSkis = c.callClip ? Clip("CallSkis") : nullptr;
        hero->UseSkis();
        EXPECT_TRUE(Modules::useSkis);
        EXPECT_EQ(Modules::totalSkis, 2);
        EXPECT_EQ(Saved("SaveSkis"), "2");
        ASSERT_NE(hero->skisNow.get(), nullptr);
        EXPECT_EQ(hero->skisNow->name, "Skis");
        EXPECT_EQ(hero->skisNow->parent()->name, "Feet");
        EXPECT_EQ(hero->typeAniRun, c.runSet);
        EXPECT_EQ(hero->mesAniRunNow, c.playing);
        EXPECT_EQ(Playing(), c.clip);
        // A board call plays its clip once, even when that is the run clip itself. The switches
        // tested above loop theirs.
        EXPECT_EQ(hero->aniHero->wrapMode(), engine::WrapMode::once);
        const PanelShowUseItem* bar = BarOf(TypeItems::hoverboard);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(BarIcon(bar), Modules::listIconItem[0].get());
        // Checks the removal and also tidies up: a board left on would raise the model count in
        // the next row.
        hero->RemoveSkisItem(false);
        EXPECT_FALSE(Modules::useSkis);
        EXPECT_EQ(Models("Skis"), 0);
    }
}

TEST_F(PowerUps, TheBoardCallAdvancesTheGuide) {
    GameObject* guide = engine::CreateObject("PanelGameGuide");
    ui::Label* text = LabelOn(engine::CreateObject("TextGuide", guide));
    ui::Image* icon = engine::CreateObject("IconItemBuy", guide)->AddComponent<ui::Image>();
    Modules::panelGameGuide = guide;
    Modules::gameGuide = "YES";
    // Step 4 is where the double tap is awaited. The call moves the guide to 5 and goes on to ride
    // the board, so one tap does both.
    Modules::stepGuide = 4;
    // An index other than 0 shows that the text comes from the chosen language's entry and not
    // simply the first.
    Modules::indexLanguage = 2;

    // With a head start in stock the guide goes on to the head-start button.
    icon->SetEnabled(false);
    // Locked beforehand, so the later check shows that this step is what opens the head start.
    Modules::allowUseHoverbike = false;
    Modules::totalHeadStart = 1;
    hero->UseSkis();
    EXPECT_EQ(Modules::stepGuide, 5);
    EXPECT_EQ(Modules::gameGuide, "YES");
    EXPECT_EQ(text->text, AllLanguages::playUseHoverbike[2]);
    EXPECT_TRUE(icon->enabled());
    EXPECT_TRUE(Modules::allowUseHoverbike);
    EXPECT_TRUE(Modules::useSkis) << "step 5 is the step that calls the board";

    // Without one the guide is over.
    hero->RemoveSkisItem(false);
    // The step goes back to 4 while gameGuide still reads YES from the first half, so the same
    // branch runs again with only the head-start stock changed.
    Modules::stepGuide = 4;
    Modules::totalHeadStart = 0;
    hero->UseSkis();
    EXPECT_EQ(Modules::stepGuide, 5);
    EXPECT_EQ(Modules::gameGuide, "NO");
    EXPECT_EQ(Saved("SaveGameGuide"), "NO");
    EXPECT_EQ(text->text, AllLanguages::playBeginMove[2]);
    EXPECT_TRUE(Modules::useSkis);
    EXPECT_TRUE(guide->activeSelf());
    // The closing text stays up for a second before the panel hides. The extra 0.05 s carries the
    // wait past that moment.
    Wait(1.05f);
    EXPECT_FALSE(guide->activeSelf());
}

// ---- continue and ceiling ----

TEST_F(PowerUps, AContinueStripsEveryModelAndTheDoubling) {
    Modules::xPointPlayer = 2;
    hero->UseSkis();
    // The hoverbike comes last and puts the board away, so the strip also has to reach a hidden
    // board. The multiplier goes from 2 to 4 and must return to 2.
    for (TypeItems kind : {TypeItems::sneaker, TypeItems::magnet, TypeItems::xpoint, TypeItems::hoverbike})
        Take(kind);
    // No pickup in this test brings a parasol, so a bare object with that name is hung on the hand
    // bone. The strip goes by name and needs no component on it.
    engine::CreateObject("Parasol", heroObject->FindDescendant("Hand"));
    // The flights end one another, so pickups can't leave a Rocket beside the Cable. This one is
    // attached by hand and given the name the strip looks for.
    GameObject* rocket = engine::Instantiate(*Modules::itemRocket.get(), heroObject->FindDescendant("Back"));
    rocket->name = "Rocket";

    hero->ResetItemUse();

    for (const char* model : {"Skis", "ShoeLeft", "ShoeRight", "Magnet", "Rocket", "Parasol", "Cable"})
        EXPECT_EQ(Models(model), 0) << model;
    EXPECT_EQ(Modules::xPointPlayer, 2);
    EXPECT_EQ(xPointText->text, "x2");
    EXPECT_NE(heroObject->FindDescendant("Feet"), nullptr) << "the rig stays";
}

TEST_F(PowerUps, ARoofOnTheGamesLayersLocksTheHeadStart) {
    // The flag before the call matters as much as the one after. Two rows with the same roof on
    // Default start from opposite values, which shows that such a roof leaves the flag alone and
    // doesn't set it either way.
    struct Case {
        const char* name;
        const char* roofLayer;  // null: open sky
        bool trigger;
        bool allowedBefore, allowedAfter;
    };
    const Case cases[] = {
        {"open sky unlocks", nullptr, false, false, true},
        {"a tunnel roof locks", "Trel-Terrain", false, true, false},
        {"a roof on Default leaves it locked", "Default", false, false, false},
        {"a roof on Default leaves it unlocked", "Default", false, true, true},
        {"a pickup overhead is no roof", "Trel-Terrain", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* roof = nullptr;
        if (c.roofLayer) {
            roof = engine::CreateObject("Roof");
            // Centred at 8 and 1 thick, the roof has its underside at 7.5, which is 7 units above
            // the ray point at 0.5.
            roof->transform().SetPosition({0, 8, 0});
            physics::BoxCollider* box = roof->AddComponent<physics::BoxCollider>();
            box->size = {10, 1, 10};
            // A trigger on the terrain layer must count as open sky: the row starts locked and
            // expects to be unlocked.
            box->isTrigger = c.trigger;
            roof->layer = engine::Layers::NameToLayer(c.roofLayer);
        }
        Modules::allowUseHoverbike = c.allowedBefore;
        hero->CheckCeintBlock();
        EXPECT_EQ(Modules::allowUseHoverbike, c.allowedAfter);
        // Deactivated first, because no frame runs between the cases and the next ray must not
        // meet this roof.
        if (roof) roof->SetActive(false);
        engine::Destroy(roof);
    }
}

TEST_F(PowerUps, TheCeilingIsNotTestedDuringTheGuideTheBonusRoadOrOutsidePlay) {
    struct Case {
        const char* name;
        StatusGame status;
        const char* guide;
        bool bonus;
    };
    const Case cases[] = {
        {"guide", StatusGame::play, "YES", false},
        {"bonus road", StatusGame::play, "NO", true},
        {"crashed", StatusGame::over, "NO", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Modules::statusGame = c.status;
        Modules::gameGuide = c.guide;
        Modules::useBonus = c.bonus;
        // Under open sky a real test would unlock the head start. Starting locked and staying
        // locked therefore shows that the call returned before casting its ray.
        Modules::allowUseHoverbike = false;
        hero->CheckCeintBlock();  // open sky
        EXPECT_FALSE(Modules::allowUseHoverbike);
    }
}

// ---- missions, challenge and bonus boxes ----

class Rewards : public PowerUps {
protected:
    void SetUp() override {
        PowerUps::SetUp();
        // Reward panel: its second child holds the icon, the amount and the title.
        GameObject* panel = engine::CreateObject("PanelBonus");
        engine::CreateObject("Back", panel);
        GameObject* holder = engine::CreateObject("Holder", panel);
        rewardIcon = engine::CreateObject("Icon", holder)->AddComponent<ui::Image>();
        rewardAmount = LabelOn(engine::CreateObject("Amount", holder));
        rewardTitle = engine::CreateObject("Title", holder);
        LabelOn(rewardTitle);
        // The panels start hidden, so an active one later means that the pickup has shown it.
        panel->SetActive(false);
        Modules::panelBonus = panel;
        for (int i = 0; i < 5; ++i)
            Modules::listIconBonus.push_back(std::make_shared<ui::Sprite>());

        GameObject* missions = engine::CreateObject("PanelMissions");
        missionIcon = engine::CreateObject("IconMissions", missions)->AddComponent<ui::Image>();
        // Two nested objects share one name and the label sits on the inner one, so a lookup has
        // to go down two levels to reach it.
        missionText =
            LabelOn(engine::CreateObject("TextMissions", engine::CreateObject("TextMissions", missions)));
        missions->SetActive(false);
        Modules::panelMissions = missions;
        // Two entries, so that mission kind 1 has an icon different from entry 0 and a wrong index
        // is noticed.
        Modules::listMissions.emplace_back(std::make_shared<ui::Sprite>(), nullptr);
        Modules::listMissions.emplace_back(std::make_shared<ui::Sprite>(), nullptr);

        GameObject* challenge = engine::CreateObject("PanelChallenge");
        letters = engine::CreateObject("Content", challenge);
        // A single letter to copy from: drawing a word turns this one child into one label for
        // each letter, three for RUN.
        LabelOn(engine::CreateObject("Text", letters));
        challenge->SetActive(false);
        Modules::panelChallenge = challenge;
    }

    // The text is only stored by the first line. The reset after it makes the mission state match,
    // so the order must be kept.
    void UseMission(const std::string& data) {
        Modules::dataMissionsUse = data;
        Modules::ResetMissions();
    }
    // The letter and its place are handed over through fields of the hero, so both have to be set
    // before the pickup is handled.
    void TouchLetter(const char* letter, int index) {
        hero->valueChallenge = letter;
        hero->indexChallenge = index;
        Take(TypeItems::challenge);
    }

    ui::Image* rewardIcon = nullptr;
    ui::Label* rewardAmount = nullptr;
    GameObject* rewardTitle = nullptr;
    ui::Image* missionIcon = nullptr;
    ui::Label* missionText = nullptr;
    GameObject* letters = nullptr;
};

TEST_F(Rewards, MissionItemsCountUpAndTheLastOnePaysOnce) {
    // Read from the third field on: mission kind 1, three items needed, reward kind 1 (keys),
    // amount 5. The kinds also pick the icons checked below, listMissions[1] and listIconBonus[1].
    UseMission("A;B;1;3;1;5");  // three items of kind 1 for five keys
    const int keys = Modules::totalKey;
    Take(TypeItems::missions);
    Take(TypeItems::missions);
    EXPECT_EQ(missionText->text, "2/3");
    EXPECT_EQ(missionIcon->sprite, Modules::listMissions[1].icon);
    EXPECT_TRUE(Modules::panelMissions->activeSelf());
    EXPECT_EQ(Modules::totalKey, keys);

    Take(TypeItems::missions);
    EXPECT_EQ(Modules::totalKey, keys + 5);
    EXPECT_EQ(Saved("SaveKey"), std::to_string(keys + 5));
    EXPECT_FALSE(Modules::panelMissions->activeSelf());
    // Paying moves the mission text from the current slot to the old one. With the current slot
    // empty, the fourth pickup below has nothing left to pay for.
    EXPECT_TRUE(Modules::dataMissionsUse.empty());
    EXPECT_EQ(Modules::dataMissionsOld, "A;B;1;3;1;5");
    EXPECT_EQ(Saved("SaveDataMissionsOld"), "A;B;1;3;1;5");
    EXPECT_TRUE(Modules::panelBonus->activeSelf());
    EXPECT_EQ(rewardAmount->text, "x5");
    EXPECT_EQ(rewardIcon->sprite, Modules::listIconBonus[1]);
    EXPECT_FALSE(rewardTitle->activeSelf());

    // Items still on the track count on but pay nothing more.
    Take(TypeItems::missions);
    EXPECT_EQ(Modules::totalKey, keys + 5);
    EXPECT_FALSE(Modules::panelMissions->activeSelf());
}

TEST_F(Rewards, CoinRewardsArePaidInWholeHundreds) {
    struct Case {
        int asked, paid;
    };
    // Halves go to the even hundred: 150 is 1.5 and pays 200, 250 is 2.5 and also pays 200, 350 is
    // 3.5 and pays 400. By that rule 50 would give 0, so its 100 shows a minimum of one hundred.
    for (const Case c : {Case{50, 100}, Case{149, 100}, Case{150, 200}, Case{250, 200}, Case{350, 400}}) {
        SCOPED_TRACE(c.asked);
        // The balance starts at zero in each case, so it equals the payment. The mission itself
        // needs one item and has reward kind 0, coins.
        Modules::totalCoin = 0;
        UseMission("A;B;0;1;0;" + std::to_string(c.asked));
        Take(TypeItems::missions);
        EXPECT_EQ(Modules::totalCoin, c.paid);
        EXPECT_EQ(rewardAmount->text, "x" + std::to_string(c.paid));
    }
}

TEST_F(Rewards, OnlyTheNextLetterOfTheWordCounts) {
    // The third field is the word, the fourth the reward kind and the fifth the amounts to draw
    // from.
    Modules::dataChallengeUse = "A;B;RUN;2;4,5";
    Modules::ResetChallenge();
    TouchLetter("R", 0);
    TouchLetter("R", 0);  // a stale pickup of the first letter
    TouchLetter("N", 2);  // a letter ahead of its turn
    // Three touches leave one letter: the repeated R and the early N must neither be added nor
    // reset the word.
    ASSERT_EQ(Modules::listTextColect, std::vector<std::string>{"R"});
    EXPECT_TRUE(Modules::panelChallenge->activeSelf());
    ASSERT_EQ(letters->transform().childCount(), 3);
    // Looks the child up on every call, because a redraw replaces the labels and a stored pointer
    // would go stale.
    const auto colour = [&](int i) {
        return letters->transform().GetChild(i)->GetComponent<ui::Label>()->color;
    };
    EXPECT_EQ(letters->transform().GetChild(2)->GetComponent<ui::Label>()->text, "N");
    // Green tells the letter's state: 0.92 once collected, 40/255 or about 0.16 while still
    // missing.
    EXPECT_FLOAT_EQ(colour(0).g, 0.92f);
    EXPECT_FLOAT_EQ(colour(1).g, 40.0f / 255);
    Wait(2.05f);
    EXPECT_FALSE(Modules::panelChallenge->activeSelf()) << "the word hides itself after 2 s";

    TouchLetter("U", 1);
    EXPECT_EQ(letters->transform().childCount(), 3) << "a redraw replaces the letters";
    EXPECT_FLOAT_EQ(colour(1).g, 0.92f);
    // The same N that was refused earlier now completes the word, so the refusal depended on its
    // turn and not on the letter.
    TouchLetter("N", 2);
    EXPECT_EQ(Modules::totalSkis, 3 + 4) << "reward kind 2: four hoverboards, drawn from 4,5";
    EXPECT_TRUE(Modules::dataChallengeUse.empty());
    EXPECT_EQ(Modules::dataChallengeOld, "A;B;RUN;2;4,5");
    EXPECT_FALSE(Modules::panelChallenge->activeSelf());
}

TEST_F(Rewards, ABonusBoxPaysOneOfFourRewardsOnlyOnTheBonusRoad) {
    Take(TypeItems::boxBonus);
    EXPECT_FALSE(Modules::panelBonus->activeSelf()) << "no bonus road, no reward";

    std::set<std::string> seen;
    // With four equally likely rewards, 40 boxes miss one of them with a chance of about 4 ×
    // 0.75^40, or 0.00004, so the test is random but practically stable.
    for (int i = 0; i < 40; ++i) {
        // Each box ends the bonus road, so both the status and the flag have to be set again
        // before the next one can pay.
        Modules::statusGame = StatusGame::play;
        Modules::useBonus = true;
        // Clearing the stocks makes the text below show this box's payment alone. It also keeps
        // head starts and boosters away from their caps of 10 and 7, where a payment would not
        // show.
        Modules::totalKey = Modules::totalSkis = Modules::totalHeadStart = Modules::totalScoreBooster = 0;
        Take(TypeItems::boxBonus);
        const std::string paid =
            std::to_string(Modules::totalKey) + "," + std::to_string(Modules::totalSkis) + "," +
            std::to_string(Modules::totalHeadStart) + "," + std::to_string(Modules::totalScoreBooster);
        seen.insert(paid);
        EXPECT_EQ(Modules::statusGame, StatusGame::bonusEffect) << "one box ends the bonus road";
    }
    // Comparing the whole set demands that all four rewards occurred and that no box paid two
    // kinds or another amount.
    EXPECT_EQ(seen, (std::set<std::string>{"15,0,0,0", "0,15,0,0", "0,0,10,0", "0,0,0,7"}));
}

}  // namespace
