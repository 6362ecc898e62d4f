// The cast put together: the six characters with their clips, colliders and menu poses, the
// nine boards, the power-up models, the chaser and his cart.
#include "content/Characters.h"

#include <cstdio>
#include <string>

#include "content/CastParts.h"
#include "content/ShopPages.h"
#include "core/Modules.h"
#include "hero/CheckUseSkis.h"
#include "hero/HeroController.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "shop/Catalogue.h"
#include "world/ShadowFixed.h"

namespace content {

namespace {

using cast::GameObject;
using engine::Ref;
using engine::Vec3;

// Indexed by catalogue position and used here only to name the pose templates, so index 0 with the
// suffix "Stun" gives "MaxStun". The array holds six names and the lookup has no bounds check, so
// a seventh catalogue hero needs a name here first.
constexpr const char* kCardNames[6] = {"Max", "Tadita", "Akio", "Runubis", "RockStar", "Kiki"};

// The figure alone (bones, parts, shadow) as a template in a still pose: the menus show these
// after a run and at a race result.
Ref<GameObject> PoseModel(int index, const char* suffix, cast::StillPose pose) {
    GameObject* root = engine::World::Current().CreateTemplate(std::string(kCardNames[index]) + suffix);
    cast::BuildSkeleton(*root, cast::HeroLook(index));
    cast::ShadowDisc(root, 0.55f);
    // Needs the bones that BuildSkeleton has just made, because the pose is put straight on them.
    // This function adds no ClipPlayer, so the figure simply keeps the pose.
    cast::ApplyStillPose(*root, pose);
    Modules::SetLayer(root, "Trel-Hero", true);
    return root;
}

// Points the hero at the clips of the one shared set. This works for every character because all
// skeletons use the same bone names, and it means that editing a clip in the set changes it for
// all of them.
void SetClips(HeroController& hero) {
    const cast::HeroClips& c = cast::HeroClipSet();
    hero.aniRunNormal = c.runNormal;
    hero.aniRunMagnet = c.runMagnet;
    hero.aniRunSkis = c.runSkis;
    hero.aniRunSkisMagnet = c.runSkisMagnet;
    hero.aniRunRocket = c.runRocket;
    hero.aniRunRocketMagnet = c.runRocketMagnet;
    hero.aniRunJumper = c.runJumper;
    hero.aniRunCable = c.runCable;
    hero.aniRunCableMagnet = c.runCableMagnet;
    hero.aniRunBonus = c.runBonus;
    hero.aniLeftNormal = c.leftNormal;
    hero.aniRightNormal = c.rightNormal;
    hero.aniLeftMagnet = c.leftMagnet;
    hero.aniRightMagnet = c.rightMagnet;
    hero.aniLeftRocket = c.leftRocket;
    hero.aniRightRocket = c.rightRocket;
    hero.aniLeftRocketMagnet = c.leftRocketMagnet;
    hero.aniRightRocketMagnet = c.rightRocketMagnet;
    hero.aniLeftSkis = c.leftSkis;
    hero.aniRightSkis = c.rightSkis;
    hero.aniLeftSkisMagnet = c.leftSkisMagnet;
    hero.aniRightSkisMagnet = c.rightSkisMagnet;
    hero.aniLeftSkisWall = c.leftSkisWall;
    hero.aniRightSkisWall = c.rightSkisWall;
    hero.aniLeftSkisWallMagnet = c.leftSkisWallMagnet;
    hero.aniRightSkisWallMagnet = c.rightSkisWallMagnet;
    hero.aniFallNormal = c.fallNormal;
    hero.aniFallMagnet = c.fallMagnet;
    hero.aniFallSkis = c.fallSkis;
    hero.aniFallSkisMagnet = c.fallSkisMagnet;
    hero.aniFallRocket = c.fallRocket;
    hero.aniFallJumper = c.fallJumper;
    hero.aniFallCable = c.fallCable;
    hero.aniDieFront = c.dieFront;
    hero.aniDieBack = c.dieBack;
    hero.aniDieBackScene = c.dieBackScene;
    hero.aniDieCatch = c.dieCatch;
    hero.aniMoveUp = c.moveUp;
    hero.aniMoveDown = c.moveDown;
    hero.aniDriver = c.driver;
    hero.aniIdleMenu = c.idleMenu;
    hero.aniActionMenu = c.actionMenu;
    hero.aniOhNoMenu = c.ohNoMenu;
    hero.aniSideLeft = c.sideLeft;
    hero.aniSideRight = c.sideRight;
    hero.aniCallSkis = c.callSkis;
    // From here on the sources are lists of clips, not single ones. The cable side moves are lists
    // too, unlike the other left and right moves above.
    hero.aniJumpNormal = c.jumpNormal;
    hero.aniJumpMagnet = c.jumpMagnet;
    hero.aniJumpSkis = c.jumpSkis;
    hero.aniJumpSkisMagnet = c.jumpSkisMagnet;
    hero.aniJumpPower = c.jumpPower;
    hero.aniJumpMagnetPower = c.jumpMagnetPower;
    hero.aniJumpSkisPower = c.jumpSkisPower;
    hero.aniJumpSkisMagnetPower = c.jumpSkisMagnetPower;
    hero.aniDownNormal = c.downNormal;
    hero.aniDownMagnet = c.downMagnet;
    hero.aniDownSkis = c.downSkis;
    hero.aniDownSkisMagnet = c.downSkisMagnet;
    hero.aniLeftCable = c.leftCable;
    hero.aniRightCable = c.rightCable;
    hero.aniLeftCableMagnet = c.leftCableMagnet;
    hero.aniRightCableMagnet = c.rightCableMagnet;
}

// Builds the skeleton first, since the menu board hangs on its board bone and the accessory is
// looked up under its back bone. The components added later are then wired to these objects by
// pointer.
Ref<GameObject> BuildHero(int index, const Ref<GameObject>& defaultBoard) {
    char code[16];
    // The index counts from 0 and the code from 1, padded to three digits: index 0 gives "001" and
    // a template named "Hero001".
    std::snprintf(code, sizeof code, "%03d", index + 1);
    GameObject* root = engine::World::Current().CreateTemplate(std::string("Hero") + code);
    const cast::Skeleton bones = cast::BuildSkeleton(*root, cast::HeroLook(index));

    GameObject* pointShow = cast::Bone("PointShowHero", root, {0, 0, 2.5f});
    GameObject* pointRay = cast::Bone("PointCheckRay", root, {0, 0.3f, 0});
    // A unit box stretched to the body: a touch is judged in this box's own frame (its floor at
    // -0.5), and a roll halves the stretch.
    GameObject* colliderObject = cast::Bone("myCollider", root, {0, 1.25f, 0});
    // With its centre at 1.25 and a height of 2.5 the box spans 0 to 2.5 above the feet. Stretch
    // and centre belong together: at a stretch of 1.25 the centre has to be at 0.625 to keep the
    // floor at 0.
    colliderObject->transform().SetLocalScale({1, 2.5f, 1});
    colliderObject->AddComponent<physics::BoxCollider>();
    // Only the bare model of board 0, hidden from the start; CheckUseSkis receives it below. The
    // full board template is a separate object, passed in as defaultBoard.
    GameObject* menuBoard = cast::BoardModel(0, bones.boardBone, "MeshShowSkis");
    menuBoard->SetActive(false);
    GameObject* shadow = cast::ShadowDisc(root, 0.55f);

    auto* player = root->AddComponent<engine::ClipPlayer>();
    auto* body = root->AddComponent<physics::Rigidbody>();
    body->mass = 1;
    body->freezeRotation = true;
    body->interpolate = true;

    auto* hero = root->AddComponent<HeroController>();
    hero->idHero = code;
    char bodyCode[16];
    // Two digits here, not three: index 5 gives "N06". The result must match an entry of
    // kBodyCodes, because the placements of the wearable models are listed under those codes.
    std::snprintf(bodyCode, sizeof bodyCode, "N%02d", index + 1);
    hero->codeBody = bodyCode;
    const catalogue::CastItem& item = catalogue::heroes[std::size_t(index)];
    hero->idHero = std::string(item.code);
    hero->costHero = float(item.price);
    hero->noteHero = item.card;
    hero->iconSale = BadgePicture(item.badge);
    // The back accessory is optional, so the list gets an entry only when one is found and never
    // holds a null from here.
    if (GameObject* accessory = bones.back->FindChild("MeshBack")) hero->listObjectHide.push_back(accessory);
    hero->pointShowHero = pointShow;
    // The three still figures are templates of their own, not children of this root, which is why
    // PoseModel sets their layer itself.
    hero->modelIdelStun = PoseModel(index, "Stun", cast::StillPose::stun);
    hero->modelIdelWin = PoseModel(index, "Win", cast::StillPose::win);
    hero->modelIdelLose = PoseModel(index, "Lose", cast::StillPose::lose);
    // Every hero is handed the same board template, so a change to that template reaches all of
    // them.
    hero->mySkis = defaultBoard;
    hero->pointCheckRay = pointRay;
    hero->myCollider = colliderObject;
    hero->aniHero = player;
    // None of these values depends on the index: the characters differ in look, codes, price, card
    // and badge, but start with the same movement numbers.
    hero->timeFlying = 6;
    hero->moveLeftRight = 5;
    hero->speedMoveLeftRight = 14;
    hero->speedMoveBack = 10;
    hero->speedJumpNormal = 8;
    hero->speedJumpPower = 9;
    hero->speedJumpRocket = 8;
    hero->speedJumpJumper = 8;
    hero->speedJumpCable = 8;
    hero->speedJumpBonus = 6;
    hero->speedBalloonFly = 10;
    SetClips(*hero);

    auto* skis = root->AddComponent<CheckUseSkis>();
    skis->boneControllSkis = bones.boardBone;
    skis->meshShowSkis = menuBoard;
    root->AddComponent<ShadowFixed>()->shadow = shadow;
    // Keep this after the last child is attached; a part added later would not be there yet when
    // the layer is set.
    Modules::SetLayer(root, "Trel-Hero", true);
    return root;
}

}  // namespace

// Boards come before heroes because each hero takes the first board as its default. The catalogue
// must therefore hold at least one board, since front() on an empty vector is undefined.
CastTemplates BuildCastTemplates() {
    CastTemplates cast;
    for (int i = 0; i < int(catalogue::boards.size()); ++i)
        cast.boards.push_back(cast::BuildBoard(i));
    for (int i = 0; i < int(catalogue::heroes.size()); ++i)
        cast.heroes.push_back(BuildHero(i, cast.boards.front()));
    cast.enemyLeft = cast::BuildChaser();
    cast.policeCar = cast::BuildPoliceCar();
    // One call builds all six models, so its result is kept and handed out field by field; calling
    // it for each field would build the whole set again.
    const cast::ItemTemplates items = cast::BuildItems();
    cast.itemShoeLeft = items.shoeLeft;
    cast.itemShoeRight = items.shoeRight;
    cast.itemMagnet = items.magnet;
    cast.itemRocket = items.rocket;
    cast.itemCable = items.cable;
    cast.itemParasol = items.parasol;
    return cast;
}

}  // namespace content
