// The hero: the behaviour on the playable character (and, as a display-only model, on the menus).
//
// The hero never moves forward: the world slides towards it. Scripted moves keep z at 0 and
// change x (lane n sits at n × moveLeftRight) and y. Three independent motions run each frame —
// lane change, climb, bounce back — plus the balloon flight; contacts classify what was touched;
// pickups end in RunFunctionItem.
//
//   HeroController.cpp           per-frame order, lanes, jumps, roll, falls, balloon, bonus road,
//                                guide, probes, clips
//   HeroCollisions.cpp           contact classification, stumble, bounce back, wall ride, crashes,
//                                triggers, stopping the run
//   HeroPowerUps.cpp             RunFunctionItem, endings, run-set changes, the hoverboard call,
//                                the ceiling test, the multiplier
#pragma once

#include <string>
#include <vector>

#include "core/GameEnums.h"
#include "core/SceneTypes.h"
#include "core/Seams.h"
#include "hero/ContactClass.h"
#include "hero/StatusHero.h"
#include "hero/TypeAniRun.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/CallByName.h"
#include "platform/engine/ClipPlayer.h"
#include "platform/engine/Math.h"
#include "world/TypeFalling.h"

namespace physics {
class Collider;
class Rigidbody;
class BoxCollider;
}  // namespace physics
class CameraController;
class EnemyController;
class BarrierInformation;

class HeroController : public engine::BehaviourT<HeroController>, public RevivableHero {
public:
    // ---- Catalogue card (the character page) ----
    std::string idHero = "001";
    std::string codeBody = "N01";
    float costHero = 10000;
    int noteHero = 0;                                             // index of its information card
    ui::SpritePtr iconSale;                                       // optional badge
    std::vector<engine::Ref<engine::GameObject>> listObjectHide;  // hidden while riding a board
    engine::Ref<engine::GameObject> pointShowHero;                // where the menu start swoop begins
    engine::Ref<engine::GameObject> modelIdelStun, modelIdelWin, modelIdelLose;

    // ---- Clips ----
    engine::Ref<engine::ClipPlayer> aniHero;
    float numSpeedAni = 3.0f;
    float numSpeedAct = 2.0f;
    TypeAniRun mesAniRunNow = TypeAniRun::runNormal;
    TypeAniRun typeAniRun = TypeAniRun::runNormal;
    engine::ClipPtr aniRunNormal, aniRunMagnet, aniRunSkis, aniRunSkisMagnet, aniRunRocket,
        aniRunRocketMagnet, aniRunJumper, aniRunCable, aniRunCableMagnet, aniRunBonus;
    engine::ClipPtr aniLeftNormal, aniRightNormal, aniLeftMagnet, aniRightMagnet, aniLeftRocket,
        aniRightRocket, aniLeftRocketMagnet, aniRightRocketMagnet, aniLeftSkis, aniRightSkis,
        aniLeftSkisMagnet, aniRightSkisMagnet, aniLeftSkisWall, aniRightSkisWall, aniLeftSkisWallMagnet,
        aniRightSkisWallMagnet;
    engine::ClipPtr aniFallNormal, aniFallMagnet, aniFallSkis, aniFallSkisMagnet, aniFallRocket,
        aniFallJumper, aniFallCable;
    engine::ClipPtr aniDieFront, aniDieBack, aniDieBackScene, aniDieCatch;
    engine::ClipPtr aniMoveUp, aniMoveDown, aniDriver;
    engine::ClipPtr aniIdleMenu, aniActionMenu, aniOhNoMenu;
    engine::ClipPtr aniSideLeft, aniSideRight, aniCallSkis;
    // Variants: one is drawn at random each time.
    std::vector<engine::ClipPtr> aniJumpNormal, aniJumpMagnet, aniJumpSkis, aniJumpSkisMagnet, aniJumpPower,
        aniJumpMagnetPower, aniJumpSkisPower, aniJumpSkisMagnetPower, aniDownNormal, aniDownMagnet,
        aniDownSkis, aniDownSkisMagnet, aniLeftCable, aniRightCable, aniLeftCableMagnet, aniRightCableMagnet;

    // ---- Movement tuning ----
    engine::Ref<engine::GameObject> pointCheckRay;  // origin of the vertical probes, near the feet
    float moveLeftRight = 5.0f;
    float speedMoveLeftRight = 1.0f;
    float speedMoveBack = 1.0f;
    float jumpNormalHeight = 5.0f, speedJumpNormal = 1.0f;
    float jumpPowerHeight = 7.0f, speedJumpPower = 1.0f;
    float jumpRocketHeight = 20.0f, speedJumpRocket = 1.0f;
    float jumpJumperHeight = 20.0f, speedJumpJumper = 1.0f;
    float jumpCableHeight = 20.0f, speedJumpCable = 1.0f;
    float jumpBonusHeight = 10.0f, speedJumpBonus = 1.0f;
    float balloonHeight = 100.0f, speedBalloonFly = 1.0f;
    float timeFlying = 6.0f;
    engine::Ref<engine::GameObject> myCollider;
    float originScaleY = 1.0f, originScaleX = 1.0f, originPointY = 0.5f;

    // ---- Movement state ----
    StatusHero statusHero = StatusHero::run;
    int onlyShowMenu = 0;
    int addMoreMove = 0;  // buffered swipe: 0 none, 1 left, 2 right, 3 up, 4 down
    bool isDown = false;
    bool mesStartMove = false, doneMoveLeftRight = true, stopMoveLeftRight = false;
    float speedMove = 1.0f;
    int sightCheckMove = 1;
    bool mesStartJump = false, doneJumpHero = true;
    bool checkFalling = false;
    float speedJump = 1.0f;
    float timeLerpJump = 100.0f;
    float maxHeightJump = 100.0f;
    float timeBeginJump = 0;
    float timeFallJumper = 2.0f, timeFallPower = 0.3f, timeFallNormal = 0.2f;
    float countTimeFallJumper = 0, countTimeFallPower = 0, countTimeFallNormal = 0;
    bool hideMeshBonus = false, overBonusRoad = false;
    bool mesStartBack = false, doneBackHero = true;
    float speedBack = 1.0f;
    int sightCheckBack = 1;
    int handleJumpSkisWall = 0;  // wall ride: 1 on a left wall, 2 on a right wall
    engine::Vec3 oldPointBefore;
    int numberLaneOld = 0, numberLaneNew = 0;
    engine::Ref<engine::GameObject> mySkis, skisHide, skisNow;
    engine::Ref<engine::GameObject> myHotAirBalloon;
    float speedFlying = 1.0f, runTimeFlying = 0;
    bool isFlying = false, mesFlyBalloon = false;

    // ---- Contacts ----
    TypeCollider typeCollider = TypeCollider::top;
    int checkEnterExitCol = 0;  // instance id of the object last recorded as the ground
    std::vector<physics::Collider*> listCollCheck;
    engine::Ref<engine::GameObject> itemCamera;
    std::string valueChallenge;
    int indexChallenge = -1;

    // ---- 4.1 Locomotion (HeroController.cpp) ----
    void MoveLeft(bool checkMoreMove);
    void MoveRight(bool checkMoreMove);
    void MoveUp(bool checkMoreMove);
    void MoveDown(bool checkMoreMove);
    // Virtual so the run lifecycle can be tried on a stand-in.
    void ReStart() override;
    void SetupShowMenu(int indexValue);
    void ResetStatus();
    void JumpHero();
    bool ResetDown(bool addFore, bool checkDown);
    void SetReturnRunBasic(bool autoReturn);
    void HandleOnTerrain();
    void AutoControlLast();
    bool SetFallingAfterAction(bool addFore, bool checkDown);
    bool CheckNearGround(float heightCheck);
    float GetGroundNear();
    void SetAniFalling();
    void SetAniAfterFall();
    void CallAniNew(const engine::ClipPtr& aniClip, TypeAniRun typeAni, bool loopAni, float speedMore,
                    float speedAdd, float maxSpeed);
    // Draws one of the variants; an empty list plays nothing.
    void CallAniNew(const std::vector<engine::ClipPtr>& aniClips, TypeAniRun typeAni, bool loopAni,
                    float speedMore, float speedAdd, float maxSpeed);
    float CallAniMenu(const engine::ClipPtr& aniClip, float speedAni, bool loopAni);
    bool CheckAniRunBasic() const;
    bool CheckAniAllowReturnRun() const;
    bool CheckAniAllowJump() const;
    bool CheckAniAllowDown() const;
    bool CheckAniAllowSkis() const;
    void AddForceHero(float value);
    void RemoveForceHero(bool sleep);
    void SetRigibodyNormal();
    void RemoveSpeedSlow();
    void SetLaneFollowItem(float pointItems);
    void FlyBalloon();
    void SetFallBalloon();
    void DestroyBalloon();
    void SetDownBonusRoad(int typeAni);
    void CheckEffectBonusDone();
    engine::Vec3 GetOldPoint() const { return oldPointBefore; }
    void UpdateFarEnemy();

    // ---- 4.2 Collisions and crashes (HeroCollisions.cpp) ----
    void ColliderObjectSlowSpeed();
    void BackHero(float timeMore);
    void SetDoneBackHero();
    void GetCollWhenBack();
    void RebornSkis();
    void ColliderWithBarrier(TypeFalling typeDie);
    void ShowBoxSaveMe();
    void ShowPanelCrack();
    void SetStopGame();
    void SetBackObjectFollow();

    // ---- 4.3 Power-ups (HeroPowerUps.cpp) ----
    void RunFunctionItem(TypeItems codeItem, float pointXItems, bool useBuy);
    void RemoveSkisItem(bool setAni);
    void RemovePowerItem();
    void RemoveMagnetItem(bool setAni);
    void RemoveRocketItem(bool setAni);
    void RemoveJumperItem(bool setAni);
    void RemoveCableItem(bool setAni);
    void RemoveXPointItem();
    void RemoveProgress(TypeItems codeItem);
    void SetAniAddMagnet();
    void SetAniAddRocket();
    void SetAniAddJumper();
    void SetAniAddCable();
    void SetAniAddBalloon();
    void SetAniAddBonus();
    void SetAniRemoveSkis();
    void SetAniRemoveMagnet();
    void SetAniRemoveJumperRocketCable();
    void CreateEffectItemFly(float speedMore);
    void RemoveEffectItemFly();
    void UseSkis();
    void UpdateXPoint();
    void AudoHideChallenge();
    void ResetItemUse() override;
    // Back to running after a revival.
    void SetStatusRun() override { statusHero = StatusHero::run; }
    void CheckCeintBlock();
    void RemoveGuide();

    // ---- Engine callbacks ----
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Component& otherCollider) override;

    KD_CALLABLE_TABLE(HeroController) {
        KD_BIND(UpdateFarEnemy);
        KD_BIND(CheckCeintBlock);
        KD_BIND(CheckEffectBonusDone);
        KD_BIND(DestroyBalloon);
        KD_BIND(RemoveGuide);
        KD_BIND(ShowBoxSaveMe);
        KD_BIND(SetBackObjectFollow);
        KD_BIND(UpdateXPoint);
        KD_BIND(AudoHideChallenge);
    }

    // ---- Shared lookups (also used by the chaser, the camera and the timer bars) ----
    physics::Rigidbody* body() const;
    // The camera behaviour of the active main camera, or null.
    static CameraController* MainCameraController();
    // The chaser the main page made, or null.
    static EnemyController* Chaser();
    // The hero behaviour on Modules::mainCharacter, or null.
    static HeroController* Main();
    // A flying power-up is on (jetpack, trampoline or hoverbike).
    static bool Flying();

private:
    // 4.1 pieces of the per-frame step.
    void ReturnRunBasic();
    void UpdateMoveLeftRight();
    void UpdateJump();
    void UpdateBack();
    void UpdateBalloon();
    void FollowRamp();
    void MoveHero(bool moveLeft);
    void SetDoneMoveLeftRight();
    void SetFallJumpHero();
    void BonusRoadApex();
    void StepGuide(int fromStep);
    void PlaySideClip(bool left);
    void LowerCameraPitch();
    // The collider's stretch and place in height (a roll halves both).
    void SetColliderHeight(float scaleY, float pointY);
    // 4.2 pieces.
    // A solid contact: classified by contact::Classify, the ground recorded, then the outcome.
    void HandleContact(const engine::Collision& collision);
    contact::Touch TouchOf(const engine::Collision& collision, const BarrierInformation* barrier) const;
    void RespondToContact(TypeCollider kind, engine::GameObject& touched, const BarrierInformation* barrier);
    void TriggerItem(engine::GameObject& volume);
    void WallRide(bool left);
    void SetHeroPosition(engine::Vec3 position);

    std::vector<physics::Collider*> overlapScratch_;
    std::vector<engine::Ref<engine::GameObject>> clearing_;
    bool originCaptured_ = false;
};
