// How a touch is classified by where it meets the hero's collider, and what each class leads
// to; driven with hand-made contacts so each rule is seen on its own.
#include <gtest/gtest.h>

#include "hero/HeroTestScene.h"
#include "localization/AllLanguages.h"
#include "platform/ui/Graphic.h"
#include "world/BarrierInformation.h"

using namespace herotest;
using engine::GameObject;
using engine::Vec3;

namespace {

// Feeds hand-made contacts straight to the hero's OnCollisionEnter, so each rule can be checked
// without steering the hero into a real hit. HeroScene supplies the floor, the physics and a hero
// whose run StartRun begins. A test then places a part, raises a touch on it and reads back the
// class in hero->typeCollider or the game state it led to. Later tests skip the contact and call
// the crash, stumble and move methods directly.
class ContactClasses : public HeroScene {
protected:
    // A barrier part: a box of `size` at `at`.
    GameObject* Part(Vec3 at, Vec3 size, TypeBarrier type = TypeBarrier::normal) {
        // The collider's size is set while the object's scale is left alone, so `size` is in world
        // units and the top lies at at.y + size.y / 2: a part at y = 2 that is 4 high ends at 4.
        GameObject* part = engine::CreateObject("Part");
        part->transform().SetPosition(at);
        part->layer = engine::Layers::NameToLayer("Trel-Barrier");
        part->AddComponent<physics::BoxCollider>()->size = size;
        auto* info = part->AddComponent<BarrierInformation>();
        info->typeBarrier = type;
        return part;
    }
    // A touch at `local` in the frame of the hero's collider.
    void Touch(GameObject* other, Vec3 local) {
        // The test hero's collider sits 1.25 above its origin and is 2.5 high, so a local y of
        // -0.5 is level with the hero's origin (1.25 - 1.25 = 0), and -0.3 is half a unit above it
        // (1.25 - 0.75 = 0.5).
        point_ = {hero->myCollider->transform().TransformPoint(local), {}};
        engine::Collision c{other, other->GetComponent<physics::BoxCollider>(), &point_, 1};
        hero->OnCollisionEnter(c);
    }
    // The collision is handed a pointer to this point, not the point itself, so it is kept in the
    // fixture, where it outlives the call to Touch.
    engine::ContactPoint point_;
};

TEST_F(ContactClasses, WhereTheTouchIsDecidesItsClass) {
    struct Case {
        const char* name;
        Vec3 at, size, local;
        TypeBarrier type;
        bool rolling, wallLeft;
        TypeCollider expected;
    };
    // Each row changes just what its rule needs. "Under, but far below the top" is touched at
    // about y = 0 on a part whose top is at 4, too deep to be stood on. The two right-side rows
    // share a touch point and differ in the part's centre: x = 3 is a side, while x = 0.5 is still
    // within the old lane and counts as front. The ramp's top is at 2, so it is bottom because it
    // is a ramp in the lane, not because it is a low step.
    const Case cases[] = {
        {"under the feet",
         {0, -0.5f, 3},
         {5, 1, 10},
         {0, -0.5f, 0},
         TypeBarrier::normal,
         false,
         false,
         TypeCollider::bottom},
        {"-0.3 standing is not ground",
         {0, 1, 3},
         {5, 1, 1},
         {0, -0.3f, 0},
         TypeBarrier::normal,
         false,
         false,
         TypeCollider::front},
        {"-0.3 rolling is ground",
         {0, 1, 3},
         {5, 1, 1},
         {0, -0.3f, 0},
         TypeBarrier::normal,
         true,
         false,
         TypeCollider::bottom},
        {"under, but far below the top",
         {0, 2, 0.5f},
         {5, 4, 1},
         {0, -0.5f, 0.4f},
         TypeBarrier::normal,
         false,
         false,
         TypeCollider::front},
        {"on the right side",
         {3, 1, 0},
         {1, 2, 5},
         {0.5f, 0, 0},
         TypeBarrier::normal,
         false,
         false,
         TypeCollider::right},
        {"on the left side",
         {-3, 1, 0},
         {1, 2, 5},
         {-0.5f, 0, 0},
         TypeBarrier::normal,
         false,
         false,
         TypeCollider::left},
        {"side of something in the old lane",
         {0.5f, 1, 0},
         {1, 2, 5},
         {0.5f, 0, 0},
         TypeBarrier::normal,
         false,
         false,
         TypeCollider::front},
        {"straight ahead",
         {0, 1, 2},
         {4, 2, 1},
         {0, 0, 0.5f},
         TypeBarrier::normal,
         false,
         false,
         TypeCollider::front},
        {"ahead but already behind",
         {0, 1, -2},
         {4, 2, 1},
         {0, 0, 0.5f},
         TypeBarrier::normal,
         false,
         false,
         TypeCollider::bottom},
        {"ahead, a ramp in the lane",
         {0, 1, 2},
         {4, 2, 1},
         {0, 0, 0.5f},
         TypeBarrier::neverFall,
         false,
         false,
         TypeCollider::bottom},
        {"a slowing barrier",
         {0, 0.4f, 2},
         {4, 0.8f, 1},
         {0, -0.4f, 0.5f},
         TypeBarrier::slowSpeed,
         false,
         false,
         TypeCollider::slower},
        {"a wall ahead is a side",
         {0, 1, 2},
         {4, 2, 1},
         {0, 0, 0.5f},
         TypeBarrier::normal,
         false,
         true,
         TypeCollider::left},
        {"a wall touched on its side stays a side",
         {3, 1, 0},
         {1, 2, 5},
         {0.5f, 0, 0},
         TypeBarrier::normal,
         false,
         true,
         TypeCollider::right},
    };
    // The cases share one hero and one set of globals, so the end of the body has to undo what the
    // touch did. A front touch ends the run and a slowing one can drop speedAddMoreUse to 0; left
    // in place, either would carry over into the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartRun();
        Modules::distanceEnemy = 2;
        // isDown stands for the roll, so the -0.3 rows differ in this flag alone. It is set after
        // StartRun so that the restart cannot overwrite it.
        hero->isDown = c.rolling;
        GameObject* part = Part(c.at, c.size, c.type);
        part->GetComponent<BarrierInformation>()->isWallLeft = c.wallLeft;
        // The part was created and moved after the last frame, so the physics has to take over its
        // position before the contact is raised.
        physics->SyncTransforms();
        Touch(part, c.local);
        EXPECT_EQ(hero->typeCollider, c.expected);
        engine::Destroy(part);
        hero->ReStart();
        hero->isDown = false;
        Modules::statusGame = StatusGame::play;
        Modules::speedAddMoreUse = 1;
        Frames(1);
    }
}

// The physics hands the corners of a box-against-box contact in its solver's order, which says
// nothing about the touch: whichever order they come in, the class is the same.
TEST_F(ContactClasses, TheOrderOfTheContactPointsDoesNotDecide) {
    // The part spans x from 0.5 to 5.5 with its top at 0, so it can plausibly meet the hero both
    // underfoot and at the side. Its centre is 3 away, too far to count as the old lane.
    StartRun();
    // A low wide part beside the lane the hero came from.
    GameObject* part = Part({3, -0.5f, 0}, {5, 1, 10});
    const auto at = [&](Vec3 local) {
        return engine::ContactPoint{hero->myCollider->transform().TransformPoint(local), {}};
    };
    // Two points lie under the hero and one on its right. The side has to win even though it is
    // outnumbered, and whether it comes last, as here, or first, as after the swap.
    engine::ContactPoint points[] = {at({0, -0.5f, 0}), at({0, -0.45f, 0}), at({0.5f, 0, 0})};
    hero->OnCollisionEnter(engine::Collision{part, part->GetComponent<physics::BoxCollider>(), points, 3});
    // Copied before the second contact, which writes its own class to the same field.
    const TypeCollider first = hero->typeCollider;
    std::swap(points[0], points[2]);
    hero->OnCollisionEnter(engine::Collision{part, part->GetComponent<physics::BoxCollider>(), points, 3});
    EXPECT_EQ(hero->typeCollider, first);
    EXPECT_EQ(first, TypeCollider::right);
}

TEST_F(ContactClasses, OutsidePlayAContactOnlyRecordsTheGroundAndFlightsIgnoreContacts) {
    StartRun();
    GameObject* part = Part({0, 1, 2}, {4, 2, 1});
    // The same part and the same touch are used three times, and only the game state changes
    // between them. The last touch crashes the hero, which shows that the first two were harmless
    // because of the state and not because of where they landed.
    Modules::statusGame = StatusGame::menu;
    Touch(part, {0, 0, 0.5f});
    EXPECT_EQ(hero->checkEnterExitCol, int(part->GetInstanceID()));
    EXPECT_EQ(Modules::statusGame, StatusGame::menu);

    Modules::statusGame = StatusGame::play;
    Modules::useRocket = true;
    Touch(part, {0, 0, 0.5f});
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    Modules::useRocket = false;

    Touch(part, {0, 0, 0.5f});
    EXPECT_EQ(Modules::statusGame, StatusGame::over);
    EXPECT_EQ(hero->statusHero, StatusHero::fallA);  // the part's own crash kind (back)
}

TEST_F(ContactClasses, CrashKindsSetStatusClipAndTheSaveMeDelay) {
    struct Case {
        TypeFalling kind;
        StatusHero status;
        float delay;
    };
    // Both front and back lead to fallA after one second; the other two kinds have a status and a
    // longer delay of their own.
    for (const Case& c :
         {Case{TypeFalling::front, StatusHero::fallA, 1}, Case{TypeFalling::back, StatusHero::fallA, 1},
          Case{TypeFalling::backScene, StatusHero::fallB, 2},
          Case{TypeFalling::policeCatch, StatusHero::fallC, 3}}) {
        SCOPED_TRACE(int(c.kind));
        StartRun();
        // The previous kind left the box showing, so it is hidden again before the next delay is
        // measured.
        saveMe->SetActive(false);
        hero->ColliderWithBarrier(c.kind);
        EXPECT_EQ(hero->statusHero, c.status);
        EXPECT_EQ(Modules::statusGame, StatusGame::over);
        EXPECT_FALSE(hero->IsInvoking("UpdateFarEnemy"));  // every pending call is cancelled
        // The box is checked 0.1 s before and 0.1 s after it is due. For a delay of 1 that is
        // frame 54, still hidden, and frame 66, shown.
        Seconds(c.delay - 0.1f);
        EXPECT_FALSE(saveMe->activeSelf());
        Seconds(0.2f);
        EXPECT_TRUE(saveMe->activeSelf());
    }
    // A crash on the bonus road ends the bonus road instead; a stopped run takes none.
    StartRun();
    Modules::useBonus = true;
    hero->ColliderWithBarrier(TypeFalling::front);
    EXPECT_EQ(Modules::statusGame, StatusGame::bonusEffect);
    Modules::useBonus = false;
    Modules::statusGame = StatusGame::stop;
    hero->ColliderWithBarrier(TypeFalling::front);
    EXPECT_EQ(Modules::statusGame, StatusGame::stop);
}

TEST_F(ContactClasses, StumblesDuringTheGuideOnlyBounceBack) {
    StartRun(2);
    // With the guide on, the stumble costs neither distance nor speed. The same call with the
    // guide off brings the enemy from 2 to 1 and the added speed to 0, and the distance is back at
    // 2 once five seconds have passed.
    Modules::gameGuide = "YES";
    hero->ColliderObjectSlowSpeed();
    EXPECT_EQ(Modules::distanceEnemy, 2);
    EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, 1);
    Modules::gameGuide = "NO";
    hero->ColliderObjectSlowSpeed();
    EXPECT_EQ(Modules::distanceEnemy, 1);
    EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, 0);
    Seconds(5.1f);
    EXPECT_EQ(Modules::distanceEnemy, 2);
}

TEST_F(ContactClasses, TheGuideAdvancesOnlyWithTheMoveItAsksFor) {
    GameObject* panel = engine::CreateObject("Guide");
    GameObject* text = engine::CreateObject("TextGuide", panel);
    auto* label = text->AddComponent<ui::Label>();
    GameObject* arrow = engine::CreateObject("ArrowGuide", panel);
    // Only the panel is handed over, so the text and the arrow have to be reachable as its
    // children. It is in place before the run and the guide start.
    Modules::panelGameGuide = panel;
    StartRun();
    Modules::gameGuide = "YES";
    Modules::stepGuide = 0;
    hero->MoveRight(true);  // not the asked move: no step
    // Gives the sideways move time to finish, so that the next one is not asked for halfway
    // between lanes.
    Seconds(0.5f);
    EXPECT_EQ(Modules::stepGuide, 0);
    hero->MoveLeft(true);
    EXPECT_EQ(Modules::stepGuide, 1);
    EXPECT_EQ(label->text, AllLanguages::playSwipeRight[0]);
    EXPECT_NEAR(arrow->transform().localEulerAngles().z, 180, 0.01f);
    Seconds(0.5f);
    hero->MoveRight(true);
    // The steps run left, right, up, down. Right and up follow each other without a frame between
    // them, and each still counts, taking the step from 1 to 3.
    hero->MoveUp(true);
    EXPECT_EQ(Modules::stepGuide, 3);
    Seconds(1.5f);
    hero->MoveDown(true);
    EXPECT_EQ(Modules::stepGuide, 4);
    EXPECT_EQ(label->text, AllLanguages::playUseHoverboard[0]);
    EXPECT_FALSE(arrow->activeSelf());
}

}  // namespace
