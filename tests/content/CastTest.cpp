// The cast as the hero code finds it: every clip and variant in place and posing bones the
// figure really has, every attach placement naming a bone of every body that uses it, copies
// whose references point into themselves, and clips that move only the copy they play on.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "content/Characters.h"
#include "core/ItemAddHero.h"
#include "core/ModulesTestSupport.h"
#include "hero/CheckUseSkis.h"
#include "hero/EnemyController.h"
#include "hero/HeroController.h"
#include "hero/MagnetController.h"
#include "hero/PlaySparksSkis.h"
#include "hero/SkisController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/SceneComponents.h"
#include "world/PlayParticle.h"
#include "world/ShadowFixed.h"

using engine::GameObject;
using engine::Vec3;

namespace {

// Builds a new set of templates for each test, on top of the setup of ModulesTest, and gives the
// tests their shared checks. The templates are the objects the game copies with Instantiate, so
// most tests inspect them directly and the copying test checks what a copy keeps and what it
// shares.
class Cast : public ModulesTest {
protected:
    void SetUp() override {
        ModulesTest::SetUp();
        // The layer gets its name before the figures are built; the first test expects each
        // character on layer 8.
        engine::Layers::Define(8, "Trel-Hero");
        cast = content::BuildCastTemplates();
    }

    // The figure's own name is accepted too, so a track or placement may name the root object as
    // well as a bone below it.
    static bool HasBone(const GameObject& figure, const std::string& bone) {
        return figure.name == bone || figure.FindDescendant(bone) != nullptr;
    }
    // Climbs from the object through its parents until it meets root. The root counts as inside
    // itself, and a null object gives false, so a reference that was never set fails the checks
    // built on this.
    static bool IsInside(const GameObject* object, const GameObject& root) {
        for (; object; object = object->parent())
            if (object == &root) return true;
        return false;
    }
    // The clips of which a character has exactly one. The position in this list is the number
    // printed when one is missing, counted from 0: "single clip 10" is aniLeftNormal. A clip added
    // to HeroController has to be added here to be checked.
    static std::vector<engine::ClipPtr> SingleClips(const HeroController& h) {
        return {h.aniRunNormal,
                h.aniRunMagnet,
                h.aniRunSkis,
                h.aniRunSkisMagnet,
                h.aniRunRocket,
                h.aniRunRocketMagnet,
                h.aniRunJumper,
                h.aniRunCable,
                h.aniRunCableMagnet,
                h.aniRunBonus,
                h.aniLeftNormal,
                h.aniRightNormal,
                h.aniLeftMagnet,
                h.aniRightMagnet,
                h.aniLeftRocket,
                h.aniRightRocket,
                h.aniLeftRocketMagnet,
                h.aniRightRocketMagnet,
                h.aniLeftSkis,
                h.aniRightSkis,
                h.aniLeftSkisMagnet,
                h.aniRightSkisMagnet,
                h.aniLeftSkisWall,
                h.aniRightSkisWall,
                h.aniLeftSkisWallMagnet,
                h.aniRightSkisWallMagnet,
                h.aniFallNormal,
                h.aniFallMagnet,
                h.aniFallSkis,
                h.aniFallSkisMagnet,
                h.aniFallRocket,
                h.aniFallJumper,
                h.aniFallCable,
                h.aniDieFront,
                h.aniDieBack,
                h.aniDieBackScene,
                h.aniDieCatch,
                h.aniMoveUp,
                h.aniMoveDown,
                h.aniDriver,
                h.aniIdleMenu,
                h.aniActionMenu,
                h.aniOhNoMenu,
                h.aniSideLeft,
                h.aniSideRight,
                h.aniCallSkis};
    }
    // Moves that hold a list of clips instead of a single one. The pointers lead into the hero
    // itself, so they are valid only as long as the hero lives.
    static std::vector<const std::vector<engine::ClipPtr>*> VariantLists(const HeroController& h) {
        return {&h.aniJumpNormal, &h.aniJumpMagnet,      &h.aniJumpSkis,        &h.aniJumpSkisMagnet,
                &h.aniJumpPower,  &h.aniJumpMagnetPower, &h.aniJumpSkisPower,   &h.aniJumpSkisMagnetPower,
                &h.aniDownNormal, &h.aniDownMagnet,      &h.aniDownSkis,        &h.aniDownSkisMagnet,
                &h.aniLeftCable,  &h.aniRightCable,      &h.aniLeftCableMagnet, &h.aniRightCableMagnet};
    }
    // Every placement of the model names a bone of every character.
    void ExpectFitsEveryHero(const engine::Ref<GameObject>& model) {
        // A failed ASSERT here leaves only this helper, not the test that called it; the test is
        // still marked as failed and carries on with its next line.
        ASSERT_TRUE(model);
        const ItemAddHero* item = model->GetComponent<ItemAddHero>();
        ASSERT_NE(item, nullptr) << model->name;
        for (const auto& figure : cast.heroes) {
            const HeroController* hero = figure->GetComponent<HeroController>();
            // Placements are looked up by body code, so a new character needs a placement in each
            // model checked here, even if its bones have the same names as another's.
            const SetupItemBody* setup = item->FindSetup(hero->codeBody);
            ASSERT_NE(setup, nullptr) << model->name << " has no placement for " << hero->codeBody;
            EXPECT_TRUE(HasBone(*figure, setup->nameBoneAdd))
                << model->name << " on " << hero->codeBody << ": " << setup->nameBoneAdd;
        }
    }

    // Holds the references to the templates for the length of the test, which keeps the raw
    // pointers taken from them usable.
    content::CastTemplates cast;
};

TEST_F(Cast, SixCharactersInCatalogueOrderWithTheirCardsTuningAndParts) {
    ASSERT_EQ(cast.heroes.size(), 6u);
    std::set<std::string> bodies;
    for (int i = 0; i < 6; ++i) {
        // Adds the index to each failure message in the loop, since most checks below do not say
        // which character they are about.
        SCOPED_TRACE(i);
        GameObject& figure = *cast.heroes[std::size_t(i)];
        const HeroController* hero = figure.GetComponent<HeroController>();
        ASSERT_NE(hero, nullptr);
        // The id counts from 1 and the note from 0: the first character is "001" with note 0, the
        // sixth "006" with note 5. Building the last digit from a char works for up to nine
        // entries.
        EXPECT_EQ(hero->idHero, std::string("00") + char('1' + i));
        EXPECT_EQ(hero->noteHero, i);
        bodies.insert(hero->codeBody);
        EXPECT_EQ(figure.layer, 8);
        EXPECT_FALSE(figure.activeInHierarchy()) << "a template stays out of the scene";
        EXPECT_FLOAT_EQ(hero->speedMoveLeftRight, 14);
        EXPECT_FLOAT_EQ(hero->speedJumpBonus, 6);
        EXPECT_FLOAT_EQ(hero->speedBalloonFly, 10);
        EXPECT_FLOAT_EQ(hero->jumpNormalHeight, 5) << "untouched tuning keeps its default";
        const physics::Rigidbody* body = figure.GetComponent<physics::Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->freezeRotation);
        ASSERT_TRUE(hero->myCollider);
        const auto* box = hero->myCollider->GetComponent<physics::BoxCollider>();
        ASSERT_NE(box, nullptr);
        // A unit box stretched to the body, so touches are judged in its own frame.
        EXPECT_EQ(box->size, Vec3::One());
        // Scaled to 2.5 high and centred at 1.25, the box reaches from 0 at the feet to 2.5, a
        // little above the figure's height of about 2.3.
        EXPECT_EQ(hero->myCollider->transform().localScale(), (Vec3{1, 2.5f, 1}));
        EXPECT_EQ(hero->myCollider->transform().localPosition(), (Vec3{0, 1.25f, 0}));
        EXPECT_EQ(hero->pointShowHero->transform().localPosition(), (Vec3{0, 0, 2.5f}));
        EXPECT_EQ(hero->pointCheckRay->transform().localPosition(), (Vec3{0, 0.3f, 0}));
        // Each character starts with the first board of the catalogue, and by reference: it must
        // be the very same template object, not an equal copy.
        EXPECT_EQ(hero->mySkis, cast.boards.front());
        for (const auto& pose : {hero->modelIdelStun, hero->modelIdelWin, hero->modelIdelLose}) {
            ASSERT_TRUE(pose);
            EXPECT_NE(pose->FindDescendant("Head"), nullptr);
        }
        const CheckUseSkis* skis = figure.GetComponent<CheckUseSkis>();
        ASSERT_NE(skis, nullptr);
        EXPECT_TRUE(skis->boneControllSkis && skis->meshShowSkis);
        const ShadowFixed* shadow = figure.GetComponent<ShadowFixed>();
        ASSERT_NE(shadow, nullptr);
        EXPECT_TRUE(shadow->shadow);

        // About 2.3 units tall standing on its feet, in a couple of dozen parts.
        std::vector<render::MeshRenderer*> parts;
        // The true asks for parts on inactive objects too. It is needed because the templates are
        // inactive, and it means that hidden parts count towards the limit of 25.
        figure.GetComponentsInChildren(parts, true);
        EXPECT_LE(parts.size(), 25u);
        // The starting values are beyond any real height, so the first vertex replaces both. If no
        // part were measured they would stay as they are and the checks after the loop would fail.
        float low = 1e9f, high = -1e9f;
        for (const render::MeshRenderer* part : parts) {
            // activeSelf looks at the part's own switch only. activeInHierarchy would be false for
            // each part of an inactive template and nothing would be measured. The shadow is left
            // out because it is not part of the body.
            if (!part->gameObject().activeSelf() || &part->gameObject() == shadow->shadow.get()) continue;
            // The vertices are taken through the part's full transform, so scaled, turned or
            // nested parts are measured where they really stand.
            const engine::Mat4 toWorld = part->transform().LocalToWorld();
            for (Vec3 p : part->mesh->data.positions) {
                const float y = toWorld.TransformPoint(p).y;
                low = std::min(low, y);
                high = std::max(high, y);
            }
        }
        EXPECT_NEAR(low, 0, 0.06f);
        // The height may lie between 2.1 and 2.5 units, while the lowest point must be within 0.06
        // of the ground.
        EXPECT_NEAR(high - low, 2.3f, 0.2f);
    }
    // A set drops duplicates, so two characters sharing a code would leave fewer than six entries.
    EXPECT_EQ(bodies.size(), 6u) << "one body code per character";
}

TEST_F(Cast, EveryClipIsSetAndPosesBonesTheFigureHas) {
    for (const auto& figure : cast.heroes) {
        const HeroController* hero = figure->GetComponent<HeroController>();
        ASSERT_TRUE(hero->aniHero);
        // The player must sit on the figure's root object.
        EXPECT_EQ(&hero->aniHero->gameObject(), figure.get());
        std::vector<engine::ClipPtr> clips = SingleClips(*hero);
        // This runs before the variants are appended, so i still matches the order of SingleClips.
        for (std::size_t i = 0; i < clips.size(); ++i)
            EXPECT_TRUE(clips[i]) << figure->name << " single clip " << i;
        for (const auto* list : VariantLists(*hero)) {
            EXPECT_FALSE(list->empty()) << figure->name;
            clips.insert(clips.end(), list->begin(), list->end());
        }
        // Jumping and rolling on foot need at least two clips each; for the other lists one is
        // enough.
        EXPECT_GE(hero->aniJumpNormal.size(), 2u);
        EXPECT_GE(hero->aniDownNormal.size(), 2u);
        for (const engine::ClipPtr& clip : clips) {
            // A missing single clip was already reported above; skipping it here keeps the loop
            // from dereferencing null.
            if (!clip) continue;
            EXPECT_GT(clip->length, 0) << clip->name;
            // A track finds its bone by name, so a bone renamed in a figure but not in its clips
            // shows up here with both names in the message.
            for (const engine::BoneTrack& track : clip->tracks)
                EXPECT_TRUE(HasBone(*figure, track.bone))
                    << clip->name << " poses " << track.bone << " missing on " << figure->name;
        }
    }
}

TEST_F(Cast, TheChaserHasItsSixClipsOnItsOwnBonesAndTheCarALightBar) {
    ASSERT_TRUE(cast.enemyLeft);
    const EnemyController* enemy = cast.enemyLeft->GetComponent<EnemyController>();
    ASSERT_NE(enemy, nullptr);
    ASSERT_TRUE(enemy->aniEnemy);
    EXPECT_EQ(&enemy->aniEnemy->gameObject(), cast.enemyLeft.get());
    EXPECT_FLOAT_EQ(enemy->pointZNear, -4.5f);
    EXPECT_FLOAT_EQ(enemy->pointZFar, -30);
    EXPECT_GT(cast.enemyLeft->transform().childCount(), 0)
        << "the model is shown and hidden through the children";
    for (const engine::ClipPtr& clip : {enemy->aniRun, enemy->aniJump, enemy->aniFall, enemy->aniStan,
                                        enemy->aniAttack, enemy->aniIdleStart}) {
        ASSERT_TRUE(clip);
        // The chaser's clips are checked against its own figure, since its bones need not match
        // those of the characters.
        for (const engine::BoneTrack& track : clip->tracks)
            EXPECT_TRUE(HasBone(*cast.enemyLeft, track.bone)) << track.bone;
    }
    ASSERT_TRUE(cast.policeCar);
    EXPECT_NE(cast.policeCar->FindChild("LightBar"), nullptr);
}

TEST_F(Cast, EveryBoardAndPowerUpFitsEveryCharacter) {
    ASSERT_EQ(cast.boards.size(), 9u);
    for (std::size_t i = 0; i < cast.boards.size(); ++i) {
        const GameObject& board = *cast.boards[i];
        const SkisController* card = board.GetComponent<SkisController>();
        ASSERT_NE(card, nullptr);
        // Nine boards run from "001" to "009", the last id that this one-digit form can express.
        EXPECT_EQ(card->idSkis, std::string("00") + char('1' + i));
        EXPECT_EQ(card->noteSkis, int(i));
        const PlaySparksSkis* sparks = board.GetComponent<PlaySparksSkis>();
        ASSERT_NE(sparks, nullptr);
        ASSERT_TRUE(sparks->parLeft && sparks->parRight);
        EXPECT_NE(sparks->parLeft->GetComponent<PlayParticle>(), nullptr);
        const MagnetController* magnet = board.GetComponent<MagnetController>();
        ASSERT_NE(magnet, nullptr);
        EXPECT_EQ(magnet->typeMagnet, TypeMagnet::hoverboard);
        // Boards go through the same check as the power-ups, so each of the nine needs a placement
        // for each of the six bodies.
        ExpectFitsEveryHero(cast.boards[i]);
    }
    // One row per power-up: the model, whether it must carry a MagnetController, and which type.
    // The type is read only when there is a magnet, so the rows without one leave it at its
    // default.
    struct Pull {
        engine::Ref<GameObject> model;
        bool pulls;
        TypeMagnet kind;
    };
    for (const Pull& item :
         {Pull{cast.itemShoeLeft, true, TypeMagnet::sneaker},
          Pull{cast.itemShoeRight, true, TypeMagnet::sneaker},
          Pull{cast.itemMagnet, true, TypeMagnet::magnet}, Pull{cast.itemRocket, false, {}},
          Pull{cast.itemCable, false, {}}, Pull{cast.itemParasol, false, {}}}) {
        ExpectFitsEveryHero(item.model);
        const MagnetController* magnet = item.model->GetComponent<MagnetController>();
        // Checked in both directions: a shoe without a magnet fails, and so does a rocket, cable
        // or parasol that has one.
        EXPECT_EQ(magnet != nullptr, item.pulls) << item.model->name;
        if (magnet) {
            EXPECT_EQ(magnet->typeMagnet, item.kind) << item.model->name;
        }
    }
    // Put on a copy of a character, a model hangs from the bone its placement names.
    GameObject* hero = engine::Instantiate(*cast.heroes[3]);
    GameObject* shoe = Modules::SetModelUseItem(hero, "N04", cast.itemShoeLeft, "ShoeLeft", true);
    ASSERT_NE(shoe, nullptr);
    // The foot is looked up in the copy, so a shoe hung on the template's foot would fail even
    // though that bone has the same name.
    EXPECT_EQ(shoe->parent(), hero->FindDescendant("FootL"));
}

TEST_F(Cast, ACopyOfACharacterPointsIntoItselfAndItsClipsMoveOnlyItsOwnBones) {
    GameObject& original = *cast.heroes[0];
    // Two copies are made but only the first is animated. The second copy and the original are
    // there to show that nothing else moves.
    GameObject* a = engine::Instantiate(original);
    GameObject* b = engine::Instantiate(original);
    const HeroController* hero = a->GetComponent<HeroController>();
    ASSERT_NE(hero, nullptr);
    // Instantiate must redirect references that point within the template to the matching objects
    // of the copy. If one still pointed at the template, moving or hiding that part on one copy
    // would act on the shared original instead.
    EXPECT_TRUE(IsInside(hero->myCollider.get(), *a));
    EXPECT_EQ(&hero->aniHero->gameObject(), a);
    EXPECT_TRUE(IsInside(hero->pointCheckRay.get(), *a));
    EXPECT_TRUE(IsInside(hero->pointShowHero.get(), *a));
    EXPECT_TRUE(IsInside(a->GetComponent<CheckUseSkis>()->boneControllSkis.get(), *a));
    EXPECT_TRUE(IsInside(a->GetComponent<ShadowFixed>()->shadow.get(), *a));
    // These objects are hidden through the list, so an entry leading outside the copy would hide a
    // part of some other figure.
    for (const auto& hidden : hero->listObjectHide)
        EXPECT_TRUE(IsInside(hidden.get(), *a));
    EXPECT_EQ(hero->mySkis, cast.boards.front()) << "the board stays the shared template";

    // Returns the rotation by value, so the one stored in rest is a snapshot and does not follow
    // the bone.
    const auto spineAngle = [](const GameObject& figure) {
        return figure.FindDescendant("Spine")->transform().localRotation();
    };
    // Taken before anything plays, as the pose that the untouched figures are compared with.
    const engine::Quat rest = spineAngle(original);
    engine::ClipPlayer& player = *hero->aniHero;
    player.Play(hero->aniRunNormal, 1.75f, engine::WrapMode::loop);
    // No game loop runs in this test, so the frame time is set by hand and Update is called
    // directly. The value stays at 0.1 for the roll below as well.
    engine::Time::deltaTime = 0.1f;
    player.Update();
    EXPECT_NE(spineAngle(*a), rest) << "the stride leans the copy forward";
    EXPECT_EQ(spineAngle(*b), rest);
    EXPECT_EQ(spineAngle(original), rest);
    EXPECT_TRUE(player.isPlaying());

    // A roll plays once and ends on its length, giving the bones back upright.
    player.Play(hero->aniDownNormal.front(), 3.0f, engine::WrapMode::once);
    // At 0.1 seconds a step this allows up to 6 seconds. The limit lets the test fail instead of
    // hanging if the clip never ends.
    for (int i = 0; i < 60 && player.isPlaying(); ++i)
        player.Update();
    EXPECT_FALSE(player.isPlaying());
    // The end of the roll is compared with the original, whose hips never moved, and 0.15 leaves
    // room for a last pose that is not exactly the rest pose.
    EXPECT_NEAR(a->FindDescendant("Hips")->transform().localPosition().y,
                original.FindDescendant("Hips")->transform().localPosition().y, 0.15f);
}

TEST_F(Cast, BuildingTheCastAgainSharesTheMeshes) {
    // The first cast is still held by the fixture, so both sets exist at once and equal pointers
    // really mean one shared object.
    const content::CastTemplates again = content::BuildCastTemplates();
    const auto* first = cast.heroes[2]->FindDescendant("MeshHead")->GetComponent<render::MeshRenderer>();
    const auto* second = again.heroes[2]->FindDescendant("MeshHead")->GetComponent<render::MeshRenderer>();
    // Pointers are compared, not contents: a second mesh with the same vertices would fail.
    // Sharing also means that changing this mesh would change it for both casts.
    EXPECT_EQ(first->mesh, second->mesh);
    EXPECT_EQ(first->material, second->material);
    // The counterpart to the check above: sharing must go by character, and a single head mesh
    // handed to everyone would fail here.
    EXPECT_NE(first->mesh,
              cast.heroes[1]->FindDescendant("MeshHead")->GetComponent<render::MeshRenderer>()->mesh)
        << "each character has its own look";
}

}  // namespace
