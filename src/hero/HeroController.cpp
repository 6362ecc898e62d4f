// The hero's locomotion: the per-frame order of its motions, lanes, jumps and climbs, the roll,
// falling and landing, the buffered swipe, the balloon flight, the hero's side of the bonus road,
// the first-run guide and the ground probes; and the clip helpers the power-ups share.
#include "hero/HeroController.h"

#include <algorithm>
#include <cmath>

#include "core/Modules.h"
#include "hero/CameraController.h"
#include "hero/EnemyController.h"
#include "localization/AllLanguages.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Graphic.h"
#include "shop/PanelShowUseItem.h"
#include "world/BarrierInformation.h"
#include "world/BonusRoadDown.h"
#include "world/ChangeHeightFog.h"
#include "world/ShadowFixed.h"
#include "world/TerrainController.h"

using engine::GameObject;
using engine::Vec3;

namespace {

bool InPlay() {
    return Modules::statusGame == StatusGame::play;
}

// The test is on the enum's numbers: values 2 to 10 count as looping run sets. Adding or moving a
// TypeAniRun entry inside that span changes which clips ReturnRunBasic leaves alone.
bool IsRunSet(TypeAniRun t) {
    return int(t) >= 2 && int(t) <= 10;
}

// The camera's pitch (rotation about the lateral axis) read in (-180, 180].
float SignedPitch(const engine::Transform& camera) {
    // An angle of 350 becomes -10 here, so LowerCameraPitch sees a camera already tilted past
    // level and not one with 350 degrees still to lose.
    float pitch = camera.eulerAngles().x;
    while (pitch > 180)
        pitch -= 360;
    while (pitch <= -180)
        pitch += 360;
    return pitch;
}

}  // namespace

// ---- Shared lookups ----

physics::Rigidbody* HeroController::body() const {
    return gameObject().GetComponent<physics::Rigidbody>();
}

// Looked up anew on each call and null when there is no main camera or it carries no controller,
// so callers test the result before use.
CameraController* HeroController::MainCameraController() {
    GameObject* camera = Modules::MainCamera();
    return camera ? camera->GetComponent<CameraController>() : nullptr;
}

EnemyController* HeroController::Chaser() {
    GameObject* chaser = Modules::createEnemyLeft.get();
    return chaser ? chaser->GetComponent<EnemyController>() : nullptr;
}

HeroController* HeroController::Main() {
    GameObject* hero = Modules::mainCharacter.get();
    return hero ? hero->GetComponent<HeroController>() : nullptr;
}

// Covers the three item flights. The balloon is not among them: it is known by
// StatusGame::flyScene and mesFlyBalloon, so guards that must hold during both have to test the
// status as well.
bool HeroController::Flying() {
    return Modules::useRocket || Modules::useJumper || Modules::useCable;
}

void HeroController::SetHeroPosition(Vec3 position) {
    transform().SetPosition(position);
}

// ---- Engine callbacks ----

void HeroController::Awake() {
    if (!aniHero) aniHero = gameObject().GetComponent<engine::ClipPlayer>();
}

void HeroController::Start() {
    // The body below must run once only. A second pass during a roll would read the halved
    // collider and keep that as the standing size, which ResetDown would then restore for good.
    if (originCaptured_) return;
    originCaptured_ = true;
    // Every clip finds its bones now and the contact lists have their room, so a run's frames
    // allocate nothing, however late a clip or a clearing first comes up.
    if (engine::ClipPlayer* player = aniHero.get()) {
        for (const engine::ClipPtr* clip : {&aniRunNormal,
                                            &aniRunMagnet,
                                            &aniRunSkis,
                                            &aniRunSkisMagnet,
                                            &aniRunRocket,
                                            &aniRunRocketMagnet,
                                            &aniRunJumper,
                                            &aniRunCable,
                                            &aniRunCableMagnet,
                                            &aniRunBonus,
                                            &aniLeftNormal,
                                            &aniRightNormal,
                                            &aniLeftMagnet,
                                            &aniRightMagnet,
                                            &aniLeftRocket,
                                            &aniRightRocket,
                                            &aniLeftRocketMagnet,
                                            &aniRightRocketMagnet,
                                            &aniLeftSkis,
                                            &aniRightSkis,
                                            &aniLeftSkisMagnet,
                                            &aniRightSkisMagnet,
                                            &aniLeftSkisWall,
                                            &aniRightSkisWall,
                                            &aniLeftSkisWallMagnet,
                                            &aniRightSkisWallMagnet,
                                            &aniFallNormal,
                                            &aniFallMagnet,
                                            &aniFallSkis,
                                            &aniFallSkisMagnet,
                                            &aniFallRocket,
                                            &aniFallJumper,
                                            &aniFallCable,
                                            &aniDieFront,
                                            &aniDieBack,
                                            &aniDieBackScene,
                                            &aniDieCatch,
                                            &aniMoveUp,
                                            &aniMoveDown,
                                            &aniDriver,
                                            &aniIdleMenu,
                                            &aniActionMenu,
                                            &aniOhNoMenu,
                                            &aniSideLeft,
                                            &aniSideRight,
                                            &aniCallSkis})
            player->Prepare(*clip);
        for (const std::vector<engine::ClipPtr>* list :
             {&aniJumpNormal, &aniJumpMagnet, &aniJumpSkis, &aniJumpSkisMagnet, &aniJumpPower,
              &aniJumpMagnetPower, &aniJumpSkisPower, &aniJumpSkisMagnetPower, &aniDownNormal, &aniDownMagnet,
              &aniDownSkis, &aniDownSkisMagnet, &aniLeftCable, &aniRightCable, &aniLeftCableMagnet,
              &aniRightCableMagnet})
            for (const engine::ClipPtr& clip : *list)
                player->Prepare(clip);
    }
    // This sets capacity, not size. A longer list still works, but growing past the reserve costs
    // an allocation in the middle of a run.
    listCollCheck.reserve(256);
    overlapScratch_.reserve(512);
    clearing_.reserve(512);
    // The standing height and centre of the collider. MoveDown derives the rolling shape from
    // these two Y values and ResetDown puts them back, so they must be read before the first roll.
    if (GameObject* c = myCollider.get()) {
        originScaleY = c->transform().localScale().y;
        originScaleX = c->transform().localScale().x;
        originPointY = c->transform().localPosition().y;
    }
}

void HeroController::Update() {
    if (onlyShowMenu > 0 || Modules::statusGame == StatusGame::stop) return;
    // The order matters. A clip that has ended is replaced first, then each motion starts from the
    // position the one before it wrote, so a lane change and a jump add up within one frame.
    // FollowRamp comes last because it has to look under the feet at their new place.
    ReturnRunBasic();
    UpdateMoveLeftRight();
    UpdateJump();
    UpdateBack();
    UpdateBalloon();
    FollowRamp();
    // The hero never moves in depth: whatever pushed it along the track is undone.
    if (const Vec3 p = transform().position(); p.z != 0) SetHeroPosition({p.x, p.y, 0});
    // JumpHero puts the body to sleep when it clears its speed, and a sleeping body is not
    // simulated. Waking it here keeps gravity and contacts working once the jump hands control
    // back.
    if (physics::Rigidbody* b = body(); b && b->IsSleeping()) b->WakeUp();

    if (!InPlay()) return;
    const Vec3 p = transform().position();
    // Falling through the bonus road is not a loss, so this is tested before the bounds below.
    // SetDownBonusRoad changes the status to bonusEffect, which stops the InPlay test above from
    // letting this run again next frame.
    if (Modules::useBonus && p.y < -5) {
        SetDownBonusRoad(0);
        return;
    }
    if (p.y < -50 || p.x > 10 || p.x < -10) {
        // Off the world: the run ends at once, without any crash handling. A race is lost and
        // left, so the opponent hears of it (the hero's own tests have no race connection).
        if (Modules::startViewOnline)
            engine::SendMessageIfHandled(Modules::networkManager.get(), "LeaveRaceLost");
        Modules::startViewOnline = false;
        // Leaving the play status also makes this a single event, since the next frame returns at
        // the InPlay test.
        Modules::statusGame = StatusGame::over;
        Modules::HandleGameOver();
    }
}

// A ramp carries the hero up as it slides by: the hero's feet keep to its surface. (The physics
// alone would let the slope push through the hero at running speed.)
void HeroController::FollowRamp() {
    // During a jump the ramp would pull the hero straight back down to its surface height, and in
    // a flight or a backward motion other code owns the position.
    if (!InPlay() || mesStartJump || !doneBackHero || Flying()) return;
    physics::PhysicsWorld* world = physics::PhysicsWorld::Find(engine::World::Current());
    if (!world) return;
    const Vec3 p = transform().position();
    constexpr float kReach = 2.0f;  // how far above the feet a ramp's surface is still under them
    // Under the middle of the feet and under both edges of the body: a hero changing lanes off
    // a ramp still has a foot on it.
    float surface = p.y;
    // Three probes, at the centre and 0.45 to each side. The highest valid surface wins, and
    // because the search starts from the feet's own height the hero can be raised by this but
    // never lowered.
    for (float dx : {0.0f, -0.45f, 0.45f}) {
        physics::RaycastHit hit;
        // The ray starts 2 above the feet and ends 0.05 below them. With the feet at y 1 it covers
        // 3 down to 0.95, so a ramp top at 1.2 is found while a surface at 3.5 overhead is not.
        if (!world->Raycast({p.x + dx, p.y + kReach, 0}, -Vec3::Up(), hit, kReach + 0.05f,
                            engine::Layers::Mask({"Trel-Barrier"})))
            continue;
        const BarrierInformation* ramp = hit.gameObject->GetComponent<BarrierInformation>();
        // Other barriers on this layer must not lift the hero, or it would step onto obstacles it
        // should run into. Only a neverFall barrier that is not marked as a left or right wall
        // counts as a ramp.
        if (!ramp || ramp->typeBarrier != TypeBarrier::neverFall || ramp->isWallLeft || ramp->isWallRight)
            continue;
        surface = std::max(surface, hit.point.y);
    }
    if (surface <= p.y) return;
    SetHeroPosition({p.x, surface, 0});
    if (physics::Rigidbody* b = body()) {
        const Vec3 v = b->velocity();
        // Gravity keeps adding downward speed while the hero is being lifted. Without this reset
        // it would build up frame by frame and drive the feet back into the ramp; sideways and
        // upward speed are kept.
        if (v.y < 0) b->SetVelocity({v.x, 0, v.z});
    }
}

// ---- 1. Returning to the run clip ----

void HeroController::ReturnRunBasic() {
    // Clip ends are found by polling: nothing signals them. A looping clip never reaches this
    // state by itself, so only clips played once lead back to a run clip from here. A missing
    // player counts as not playing.
    const bool playing = aniHero && aniHero->isPlaying();
    const StatusGame status = Modules::statusGame;
    if (status == StatusGame::flyScene && !playing &&
        (mesAniRunNow == TypeAniRun::balloonUp || mesAniRunNow == TypeAniRun::balloonDown)) {
        if (mesAniRunNow == TypeAniRun::balloonDown) {
            // The status is still flyScene during this call, so the AutoControlLast at its end
            // does nothing and a swipe buffered during the flight is not replayed at this point.
            SetReturnRunBasic(true);
            Modules::statusGame = StatusGame::play;
        } else {
            // Besides showing the driver, this moves mesAniRunNow off balloonUp, so the branch is
            // not taken again and FlyBalloon does not restart the climb on the next frame.
            CallAniNew(aniDriver, TypeAniRun::balloonDriver, true, 1.0f, 0, Modules::maxSpeedAni);
            FlyBalloon();
        }
        return;
    }
    if (status == StatusGame::over && statusHero == StatusHero::fallB && !playing) {
        ShowPanelCrack();
        return;
    }
    if (status == StatusGame::play && !CheckAniRunBasic() && !playing) SetReturnRunBasic(true);
}

void HeroController::SetReturnRunBasic(bool autoReturn) {
    // ResetDown comes first so that a rolling hero stands up even when the rest is skipped. It
    // returns true when there was no ground near and the falling clip has been started, and the
    // run clip must not replace that one.
    if (ResetDown(true, true) || overBonusRoad) return;
    // Only the automatic return respects this guard. A caller that passes false forces the run
    // clip over whatever is playing.
    if (autoReturn && !CheckAniAllowReturnRun()) return;
    // The call-skis clip goes straight to a skis run and returns before AutoControlLast, so a
    // buffered swipe stays stored for the next motion that ends.
    if (mesAniRunNow == TypeAniRun::callSkis) {
        if (typeAniRun == TypeAniRun::runSkisMagnet)
            CallAniNew(aniRunSkisMagnet, TypeAniRun::runSkisMagnet, true, 1.0f, Modules::moreSpeedAni,
                       Modules::maxSpeedAni);
        else if (typeAniRun == TypeAniRun::runSkis)
            CallAniNew(aniRunSkis, TypeAniRun::runSkis, true, 1.0f, Modules::moreSpeedAni,
                       Modules::maxSpeedAni);
        RemoveSpeedSlow();
        statusHero = StatusHero::run;
        return;
    }
    const engine::ClipPtr* clip = nullptr;
    switch (typeAniRun) {
        case TypeAniRun::runNormal:
            clip = &aniRunNormal;
            break;
        case TypeAniRun::runMagnet:
            clip = &aniRunMagnet;
            break;
        case TypeAniRun::runSkis:
            clip = &aniRunSkis;
            break;
        case TypeAniRun::runSkisMagnet:
            clip = &aniRunSkisMagnet;
            break;
        case TypeAniRun::runRocket:
            clip = &aniRunRocket;
            break;
        case TypeAniRun::runRocketMagnet:
            clip = &aniRunRocketMagnet;
            break;
        case TypeAniRun::runCable:
            clip = &aniRunCable;
            break;
        case TypeAniRun::runCableMagnet:
            clip = &aniRunCableMagnet;
            break;
        case TypeAniRun::runJumper:
            clip = &aniRunJumper;
            break;
        default:
            break;
    }
    // A set without a case above leaves clip null: the current clip goes on, but the hero still
    // counts as running.
    if (clip) CallAniNew(*clip, typeAniRun, true, 1.0f, Modules::moreSpeedAni, Modules::maxSpeedAni);
    if ((typeAniRun == TypeAniRun::runSkis || typeAniRun == TypeAniRun::runSkisMagnet) && skisHide)
        skisHide->SetActive(true);
    statusHero = StatusHero::run;
    // Must stay last. A replayed swipe starts its own clip and may set its own statusHero, and
    // both would be overwritten by the lines above if they ran later.
    AutoControlLast();
}

// ---- 2. Lane change ----

void HeroController::MoveLeft(bool checkMoreMove) {
    if (!InPlay()) return;
    // A swipe during a lane change or a backward motion is kept in addMoreMove when the caller
    // asks for it: 1 left, 2 right, 3 up, 4 down. There is one slot, so a later swipe replaces an
    // earlier one.
    if (!doneBackHero || !doneMoveLeftRight) {
        if (checkMoreMove) addMoreMove = 1;
        return;
    }
    // In the left lane, numbered -1, the swipe is dropped during the guide, on the bonus road and
    // in a flight. In ordinary running it goes through, and MoveHero then aims for lane -2.
    if (numberLaneOld < 0 && (Modules::gameGuide == "YES" || Modules::useBonus || Flying())) return;
    StepGuide(0);
    Modules::PlayAudioClipFree(Modules::audioSwipeMove, false);
    MoveHero(true);
    // In an ordinary jump the hero moves sideways but keeps its jump clip. Flights are let through
    // because doneJumpHero stays false for as long as they last, which would otherwise suppress
    // their side clips.
    if (!doneJumpHero && !Flying()) return;
    if (!checkFalling) PlaySideClip(true);
}

void HeroController::MoveRight(bool checkMoreMove) {
    if (!InPlay()) return;
    if (!doneBackHero || !doneMoveLeftRight) {
        if (checkMoreMove) addMoreMove = 2;
        return;
    }
    if (numberLaneOld > 0 && (Modules::gameGuide == "YES" || Modules::useBonus || Flying())) return;
    // The guide moves on only if it is waiting for this very step, so a right swipe made before
    // the left one has been learned changes the lane but not the guide.
    StepGuide(1);
    Modules::PlayAudioClipFree(Modules::audioSwipeMove, false);
    MoveHero(false);
    if (!doneJumpHero && !Flying()) return;
    if (!checkFalling) PlaySideClip(false);
}

// Picks the side clip from typeAniRun, the current run set, and leaves that field alone. Only
// mesAniRunNow changes, so when the clip ends ReturnRunBasic can go back to the same set. A set
// without a case, such as runJumper, keeps its current clip.
void HeroController::PlaySideClip(bool left) {
    using T = TypeAniRun;
    const float factor = 0.75f;
    switch (typeAniRun) {
        case T::runNormal:
            CallAniNew(left ? aniLeftNormal : aniRightNormal, left ? T::moveNormalLeft : T::moveNormalRight,
                       false, factor, 0, -1);
            break;
        case T::runMagnet:
            CallAniNew(left ? aniLeftMagnet : aniRightMagnet, left ? T::moveMagnetLeft : T::moveMagnetRight,
                       false, factor, 0, -1);
            break;
        case T::runSkis:
            CallAniNew(left ? aniLeftSkis : aniRightSkis, left ? T::moveSkisLeft : T::moveSkisRight, false,
                       factor, 0, -1);
            break;
        case T::runSkisMagnet:
            CallAniNew(left ? aniLeftSkisMagnet : aniRightSkisMagnet,
                       left ? T::moveSkisMagnetLeft : T::moveSkisMagnetRight, false, factor, 0, -1);
            break;
        case T::runRocket:
            CallAniNew(left ? aniLeftRocket : aniRightRocket, left ? T::moveRocketLeft : T::moveRocketRight,
                       false, factor, 0, -1);
            break;
        case T::runRocketMagnet:
            CallAniNew(left ? aniLeftRocketMagnet : aniRightRocketMagnet,
                       left ? T::moveRocketMagnetLeft : T::moveRocketMagnetRight, false, factor, 0, -1);
            break;
        case T::runCable:
            CallAniNew(left ? aniLeftCable : aniRightCable, left ? T::moveCableLeft : T::moveCableRight,
                       false, factor, 0, -1);
            break;
        case T::runCableMagnet:
            CallAniNew(left ? aniLeftCableMagnet : aniRightCableMagnet,
                       left ? T::moveCableMagnetLeft : T::moveCableMagnetRight, false, factor, 0, -1);
            break;
        default:
            break;
    }
}

// Only prepares the lane change; UpdateMoveLeftRight carries it out over the following frames and
// SetDoneMoveLeftRight closes it. numberLaneOld stays the lane being left until then.
void HeroController::MoveHero(bool moveLeft) {
    if (handleJumpSkisWall != 0) {
        numberLaneNew = numberLaneOld;
        // Riding a wall: a move into that wall is dropped.
        if ((handleJumpSkisWall == 1 && moveLeft) || (handleJumpSkisWall == 2 && !moveLeft)) return;
    }
    // Ends a roll without the downward push or the ground test, because SetDoneMoveLeftRight does
    // both when the new lane is reached.
    ResetDown(false, false);
    speedMove = numSpeedAct * speedMoveLeftRight;
    if (CameraController* camera = MainCameraController()) camera->ResetTimeFollow();
    const Vec3 p = transform().position();
    // The x comes from the lane being left, not from the hero's present x, so the remembered point
    // lies exactly on a lane centre.
    oldPointBefore = {float(numberLaneOld) * moveLeftRight, p.y, 0};
    doneMoveLeftRight = false;
    numberLaneNew = numberLaneOld + (moveLeft ? -1 : 1);
    // The sign of the direction, -1 for left and 1 for right, which the arrival test in
    // UpdateMoveLeftRight multiplies by.
    sightCheckMove = numberLaneNew < numberLaneOld ? -1 : 1;
    stopMoveLeftRight = false;
    mesStartMove = true;
    addMoreMove = 0;
}

void HeroController::UpdateMoveLeftRight() {
    const StatusGame status = Modules::statusGame;
    if (status == StatusGame::flyScene || status == StatusGame::bonusEffect) mesStartMove = false;
    if (!mesStartMove || stopMoveLeftRight) return;
    const Vec3 p = transform().position();
    // The target takes the hero's present height, so this motion changes only x and a jump or fall
    // in progress keeps its own y.
    const Vec3 target{float(numberLaneNew) * moveLeftRight, p.y, 0};
    const Vec3 moved = engine::MoveTowards(p, target, speedMove * engine::Time::deltaTime);
    SetHeroPosition(moved);
    // With lanes 3 apart and a move to lane -1, the target x is -3. At x -2 the product is (-3 +
    // 2) * -1 = 1, so the move goes on; at -3 it is 0 and the move is done. The sign makes one
    // test serve both directions.
    if ((target.x - moved.x) * float(sightCheckMove) <= 0) SetDoneMoveLeftRight();
}

// Closes a lane change. The flags and numberLaneOld must be updated before the last two calls:
// AutoControlLast may start the next move at once, and that move is refused while
// doneMoveLeftRight is false and counts from numberLaneOld.
void HeroController::SetDoneMoveLeftRight() {
    handleJumpSkisWall = 0;
    RemoveSpeedSlow();
    mesStartMove = false;
    doneMoveLeftRight = true;
    const Vec3 p = transform().position();
    const Vec3 placed{float(numberLaneNew) * moveLeftRight, p.y, 0};
    SetHeroPosition(placed);
    numberLaneOld = numberLaneNew;
    oldPointBefore = placed;
    // The new lane may have nothing under it, for example after stepping off a roof, so gravity is
    // restored and the ground is tested here. In mid-jump the call does nothing, since
    // doneJumpHero is false.
    SetFallingAfterAction(true, true);
    AutoControlLast();
}

// ---- 3. Buffered swipe ----

void HeroController::AutoControlLast() {
    // Replays the swipe held in addMoreMove once a motion has ended. Passing true means that a
    // swipe which is still not possible is stored again, while one that succeeds clears the slot.
    if (!InPlay()) return;
    switch (addMoreMove) {
        case 1:
            // A buffered swipe towards the outside is not replayed from an outer lane, even in
            // ordinary running where a direct swipe would be accepted.
            if (numberLaneOld != -1) MoveLeft(true);
            break;
        case 2:
            if (numberLaneOld != 1) MoveRight(true);
            break;
        case 3:
            MoveUp(true);
            break;
        case 4:
            MoveDown(true);
            break;
        default:
            break;
    }
}

// ---- 4. Jump and climb ----

void HeroController::MoveUp(bool checkMoreMove) {
    if (!InPlay()) return;
    // A lane change in progress does not block a jump, so the two can overlap. Another jump, a
    // backward motion, a flight or one of the clips refused by CheckAniAllowJump does.
    if (!doneBackHero || !doneJumpHero || !CheckAniAllowJump()) {
        if (checkMoreMove) addMoreMove = 3;
        return;
    }
    StepGuide(2);
    Modules::PlayAudioClipFree(Modules::audioSwipeUp, false);
    JumpHero();
    using T = TypeAniRun;
    // With power, the normal and magnet jumps are looped. ReturnRunBasic waits for a clip to end,
    // so a loop keeps it from switching to the run clip during the longer time in the air. The
    // skis jumps play once either way.
    const bool power = Modules::usePower;
    switch (typeAniRun) {
        case T::runNormal:
            if (power)
                CallAniNew(aniJumpPower, T::jumpPower, true, 2.0f, 0, -1);
            else
                CallAniNew(aniJumpNormal, T::jumpNormal, false, 1.75f, 0, -1);
            break;
        case T::runMagnet:
            if (power)
                CallAniNew(aniJumpMagnetPower, T::jumpMagnetPower, true, 2.0f, 0, -1);
            else
                CallAniNew(aniJumpMagnet, T::jumpMagnet, false, 1.75f, 0, -1);
            break;
        case T::runSkis:
            CallAniNew(power ? aniJumpSkisPower : aniJumpSkis, power ? T::jumpSkisPower : T::jumpSkis, false,
                       1.75f, 0, -1);
            break;
        case T::runSkisMagnet:
            CallAniNew(power ? aniJumpSkisMagnetPower : aniJumpSkisMagnet,
                       power ? T::jumpSkisMagnetPower : T::jumpSkisMagnet, false, 1.75f, 0, -1);
            break;
        default:
            break;
    }
    statusHero = StatusHero::jump;
}

// Starts every kind of rise: an ordinary or power jump, the three flights and the climb to the
// bonus road. It only sets speed, peak height and body state; UpdateJump does the moving. The
// first matching case wins, so the bonus effect comes before the flights and the flights before
// power.
void HeroController::JumpHero() {
    RemoveForceHero(true);
    ResetDown(false, false);
    checkFalling = false;
    const Vec3 p = transform().position();
    // Only a hero settled in its lane gets a new return point. The test has to come before
    // doneJumpHero is cleared further down, or it would never hold.
    if (doneMoveLeftRight && doneJumpHero && doneBackHero)
        oldPointBefore = {float(numberLaneOld) * moveLeftRight, p.y, 0};

    physics::Rigidbody* b = body();
    if (b) b->isKinematic = false;
    countTimeFallNormal = 0;
    speedJump = numSpeedAct * speedJumpNormal;
    timeLerpJump = 1.0f;
    // An ordinary jump is measured from where the hero stands, so from a roof at y 3 it peaks 3
    // higher than from the ground. The flights and the bonus climb below replace this with a fixed
    // world height.
    maxHeightJump = p.y + jumpNormalHeight;

    bool flight = false;
    if (Modules::statusGame == StatusGame::bonusEffect && !overBonusRoad) {
        speedJump = numSpeedAct * speedJumpBonus;
        // A kinematic body ignores gravity and pushes, so the climb is moved by UpdateJump alone.
        // SetRigibodyNormal undoes this when the drop begins.
        if (b) b->isKinematic = true;
        timeLerpJump = 0.02f;
        maxHeightJump = jumpBonusHeight;
        // Cleared so that BonusRoadApex holds the hero at the top until the flag is raised again.
        Modules::startBonusRoad = false;
        if (GameObject* panel = Modules::panelBGEffectBonus.get()) {
            panel->SetActive(true);
            if (auto* animator = panel->GetComponent<engine::Animator>()) animator->SetTrigger("TriOpen");
        }
    } else if (Modules::useJumper) {
        speedJump = numSpeedAct * speedJumpJumper;
        if (b) b->isKinematic = true;
        timeLerpJump = 0.03f;
        maxHeightJump = jumpJumperHeight;
        countTimeFallJumper = 0;
        Modules::PlayAudioClipFree(Modules::audioTrapoline, false);
        flight = true;
    } else if (Modules::useRocket) {
        speedJump = numSpeedAct * speedJumpRocket;
        if (b) b->isKinematic = true;
        timeLerpJump = 0.02f;
        maxHeightJump = jumpRocketHeight;
        Modules::PlayAudioClipFree(Modules::audioRocket, false);
        flight = true;
    } else if (Modules::useCable) {
        speedJump = numSpeedAct * speedJumpCable;
        if (b) b->isKinematic = true;
        timeLerpJump = 0.02f;
        maxHeightJump = jumpCableHeight;
        Modules::PlayAudioClipFree(Modules::audioCable, false);
        flight = true;
    } else if (Modules::usePower) {
        // Sneakers jump higher unless a ceiling would be in the way.
        physics::RaycastHit hit;
        const Vec3 origin = pointCheckRay ? pointCheckRay->transform().position() : p;
        physics::PhysicsWorld* world = physics::PhysicsWorld::Find(engine::World::Current());
        // Suppose jumpPowerHeight is 6 and the feet are at y 0: a ceiling hit at or below 9.6
        // blocks the high jump, and the ordinary speed and peak set above stay in force. Finding
        // nothing overhead, or having no physics world, counts as free.
        const bool blocked =
            world && world->Raycast(origin, Vec3::Up(), hit) && hit.point.y <= p.y + jumpPowerHeight + 3.6f;
        if (!blocked) {
            speedJump = numSpeedAct * speedJumpPower;
            maxHeightJump = p.y + jumpPowerHeight;
        }
        countTimeFallPower = 0;
    }

    // From here until landing or a roll the hero counts as airborne, also during the fall that
    // follows the peak. MoveUp refuses a second jump and SetFallingAfterAction stays out for as
    // long as this is false.
    doneJumpHero = false;
    if (b) {
        b->useGravity = false;
        b->interpolate = false;
    }
    mesStartJump = true;
    addMoreMove = 0;
    timeBeginJump = 1.0f;
    // For a flight the camera's follow time grows with height, and UpdateJump keeps recomputing it
    // during the climb; an ordinary jump uses the plain value.
    if (CameraController* camera = MainCameraController())
        camera->timeFollow = flight ? timeLerpJump * p.y : timeLerpJump;
}

void HeroController::LowerCameraPitch() {
    GameObject* camera = Modules::MainCamera();
    if (!camera) return;
    engine::Transform& t = camera->transform();
    // The camera levels out at 70 degrees per second and stops at 0. A pitch that is already
    // negative is set to 0 at once.
    const float pitch = std::max(0.0f, SignedPitch(t) - 70.0f * engine::Time::deltaTime);
    Vec3 euler = t.eulerAngles();
    euler.x = pitch;
    t.SetEulerAngles(euler);
}

void HeroController::UpdateJump() {
    if (Modules::statusGame == StatusGame::flyScene) {
        mesStartJump = false;
        return;
    }
    if (!mesStartJump) return;
    // The divisor grows by 0.01 per frame up to 1.5, so the rise slows to two thirds of its
    // starting speed after 50 frames. It counts frames, not seconds.
    timeBeginJump = std::min(timeBeginJump + 0.01f, 1.5f);
    const Vec3 p = transform().position();
    const Vec3 target{p.x, maxHeightJump, 0};
    const Vec3 moved = engine::MoveTowards(p, target, engine::Time::deltaTime * speedJump / timeBeginJump);
    SetHeroPosition(moved);
    // mesStartJump stays true at the peak, so this is reached again each frame and SetFallJumpHero
    // can count its waiting time. The rise ends only when that method clears the flag.
    if (maxHeightJump - moved.y <= 0) {
        SetFallJumpHero();
        return;
    }
    const bool climbing = (Modules::useJumper && moved.y < jumpJumperHeight) ||
                          (Modules::useRocket && moved.y < jumpRocketHeight) ||
                          (Modules::useCable && moved.y < jumpCableHeight);
    if (climbing) {
        if (CameraController* camera = MainCameraController()) camera->timeFollow = timeLerpJump * moved.y;
        LowerCameraPitch();
    }
}

void HeroController::SetFallJumpHero() {
    // A wall ride ends through BackHero and not through the normal drop. Setting stopMoveLeftRight
    // makes UpdateMoveLeftRight skip its step, so the unfinished lane change does not pull against
    // that motion.
    if (handleJumpSkisWall != 0) {
        handleJumpSkisWall = 0;
        GetCollWhenBack();
        if (doneBackHero) {
            BackHero(0.5f);
            doneMoveLeftRight = true;
            stopMoveLeftRight = true;
        }
        return;
    }
    RemoveSpeedSlow();
    // The bars under containMesItems decide how long these flights last: while one with a matching
    // item code exists, the method returns early and the hero stays at its height. No timer is
    // kept here for them.
    if (GameObject* bars = Modules::containMesItems.get())
        for (GameObject* child : bars->transform().children())
            if (const PanelShowUseItem* bar = child->GetComponent<PanelShowUseItem>())
                if (bar->codeItemNow == TypeItems::jetpack || bar->codeItemNow == TypeItems::hoverbike)
                    return;  // hovering until that power-up has ended
    if (Modules::statusGame == StatusGame::bonusEffect && !overBonusRoad) {
        BonusRoadApex();
        return;
    }
    const float dt = engine::Time::deltaTime;
    // The waits run one after the other. With timeFallPower at 0.3 and timeFallNormal at 0.1, a
    // power jump hangs for about 0.4 seconds, an ordinary one for about 0.1.
    if (Modules::useJumper) {
        if (countTimeFallJumper < timeFallJumper) {
            countTimeFallJumper += dt;
            return;
        }
    } else if (Modules::usePower) {
        if (countTimeFallPower < timeFallPower) {
            countTimeFallPower += dt;
            return;
        }
    }
    if (countTimeFallNormal < timeFallNormal) {
        countTimeFallNormal += dt;
        return;
    }
    mesStartJump = false;
    checkFalling = true;
    // The body has to be dynamic again before AddForceHero, because a kinematic body does not take
    // a velocity change.
    SetRigibodyNormal();
    oldPointBefore = {float(numberLaneOld) * moveLeftRight, transform().position().y, 0};
    AddForceHero(7);
    bool flightEnded = true;
    if (Modules::useJumper)
        RemoveJumperItem(true);
    else if (Modules::useRocket)
        RemoveRocketItem(true);
    else if (Modules::useCable)
        RemoveCableItem(true);
    else
        flightEnded = false;
    if (flightEnded)
        if (CameraController* camera = MainCameraController()) camera->ResetTimeFollow();
}

// ---- 5. Roll ----

void HeroController::MoveDown(bool checkMoreMove) {
    if (!InPlay()) return;
    // Neither a jump nor a lane change blocks the roll. In mid-air it cuts the jump short and
    // turns it into a dive, with a push of 20 where an ordinary drop gets 7.
    if (!doneBackHero || isDown || !CheckAniAllowDown()) {
        if (checkMoreMove) addMoreMove = 4;
        return;
    }
    StepGuide(3);
    Modules::PlayAudioClipFree(Modules::audioSwipeDown, false);
    SetRigibodyNormal();
    AddForceHero(20);
    using T = TypeAniRun;
    switch (typeAniRun) {
        case T::runNormal:
            CallAniNew(aniDownNormal, T::downNormal, false, 1.0f, 0, -1);
            break;
        case T::runMagnet:
            CallAniNew(aniDownMagnet, T::downMagnet, false, 1.0f, 0, -1);
            break;
        case T::runSkis:
            CallAniNew(aniDownSkis, T::downSkis, false, 1.0f, 0, -1);
            break;
        case T::runSkisMagnet:
            CallAniNew(aniDownSkisMagnet, T::downSkisMagnet, false, 1.0f, 0, -1);
            break;
        default:
            break;
    }
    // Halving both the height and the centre keeps the lower edge in place. A collider 2 high
    // centred at 1 spans 0 to 2; halved, it is 1 high centred at 0.5 and spans 0 to 1.
    SetColliderHeight(originScaleY * 0.5f, originPointY * 0.5f);
    isDown = true;
    // UpdateJump must stop raising the hero, and marking the jump as done lets a new swipe up be
    // accepted while it is still rolling. JumpHero then stands it up.
    mesStartJump = false;
    doneJumpHero = true;
    addMoreMove = 0;
    if (handleJumpSkisWall != 0) {
        GetCollWhenBack();
        if (doneBackHero) {
            BackHero(1.0f);
            doneMoveLeftRight = true;
            stopMoveLeftRight = true;
        }
    }
}

void HeroController::SetColliderHeight(float scaleY, float pointY) {
    GameObject* c = myCollider.get();
    if (!c) return;
    engine::Transform& t = c->transform();
    Vec3 scale = t.localScale();
    scale.y = scaleY;
    t.SetLocalScale(scale);
    Vec3 local = t.localPosition();
    local.y = pointY;
    t.SetLocalPosition(local);
}

// Stands the hero up after a roll. The result is not whether a roll was ended: it is true only if
// the ground test found the hero in the air and started the falling clip. With checkDown false it
// is therefore always false.
bool HeroController::ResetDown(bool addFore, bool checkDown) {
    if (!isDown) return false;
    handleJumpSkisWall = 0;
    RemoveSpeedSlow();
    // Has to be cleared before SetFallingAfterAction, which does not start a fall while isDown is
    // set.
    isDown = false;
    SetColliderHeight(originScaleY, originPointY);
    return SetFallingAfterAction(addFore, checkDown);
}

// ---- 6. Falling and landing ----

bool HeroController::SetFallingAfterAction(bool addFore, bool checkDown) {
    // These states control the hero's height themselves, so turning gravity back on here would
    // interrupt them.
    const StatusGame status = Modules::statusGame;
    if (status == StatusGame::flyScene || status == StatusGame::bonusEffect || Flying() || !doneJumpHero)
        return false;
    SetRigibodyNormal();
    if (addFore) AddForceHero(7);
    // Nearer than 5.5 the hero just drops the short way with its present clip; farther away it is
    // shown falling. The distance is measured from the probe point, not from the feet.
    if (checkDown && !CheckNearGround(5.5f) && !isDown) {
        checkFalling = true;
        SetAniFalling();
        return true;
    }
    return false;
}

bool HeroController::CheckNearGround(float heightCheck) {
    // The ray has no length limit, so hitting something is not enough: the distance decides. From
    // a probe at y 4 over ground at 0 the answer for 5.5 is true, from y 7 it is false.
    const Vec3 origin = pointCheckRay ? pointCheckRay->transform().position() : transform().position();
    physics::PhysicsWorld* world = physics::PhysicsWorld::Find(engine::World::Current());
    physics::RaycastHit hit;
    // Nothing at all below: a bottomless gap. The hero is falling, so it is shown falling.
    if (!world || !world->Raycast(origin, -Vec3::Up(), hit)) return false;
    // On a bonus road tile only its trap status decides, and the distance is ignored.
    if (const BonusRoadDown* tile = hit.gameObject->GetComponent<BonusRoadDown>())
        return !tile->GetStatusTrap();
    return std::fabs(hit.point.y - origin.y) <= heightCheck;
}

void HeroController::OnCollisionExit(const engine::Collision& collision) {
    if (!InPlay() || !collision.gameObject) return;
    // Contacts with other objects end all the time, so only the one whose id is held in
    // checkEnterExitCol matters.
    if (int(collision.gameObject->GetInstanceID()) != checkEnterExitCol) return;
    // Each of these motions does its own ground handling when it ends. Starting a fall here as
    // well would break into a jump or a lane change the moment the hero leaves the ground.
    if (!doneMoveLeftRight || !doneJumpHero || !doneBackHero) return;
    // Walked off the edge of the ground it stood on.
    SetRigibodyNormal();
    AddForceHero(7);
    if (!isDown && !CheckNearGround(5.5f)) {
        checkFalling = true;
        SetAniFalling();
        if (CameraController* camera = MainCameraController()) camera->ResetTimeFollow();
    }
}

void HeroController::SetAniFalling() {
    using T = TypeAniRun;
    switch (typeAniRun) {
        case T::runNormal:
            CallAniNew(aniFallNormal, T::fallNormal, false, 1.0f, 0, -1);
            break;
        case T::runMagnet:
            CallAniNew(aniFallMagnet, T::fallMagnet, false, 1.0f, 0, -1);
            break;
        case T::runSkis:
            CallAniNew(aniFallSkis, T::fallSkis, false, 1.0f, 0, -1);
            break;
        case T::runSkisMagnet:
            CallAniNew(aniFallSkisMagnet, T::fallSkisMagnet, false, 1.0f, 0, -1);
            break;
        default:
            break;
    }
    // Set even when the run set has no falling clip, so the status is right although the old clip
    // goes on.
    statusHero = StatusHero::fall;
}

// Ends the airborne state. Setting doneJumpHero is what allows MoveUp to accept a jump again and
// SetFallingAfterAction to test the ground. No clip is started here.
void HeroController::HandleOnTerrain() {
    oldPointBefore = {float(numberLaneOld) * moveLeftRight, transform().position().y, 0};
    mesStartJump = false;
    doneJumpHero = true;
    checkFalling = false;
    if (CameraController* camera = MainCameraController()) camera->ResetTimeFollow();
    statusHero = StatusHero::run;
}

// ---- 7. Body helpers ----

void HeroController::AddForceHero(float value) {
    // The old velocity is cleared first, so the push sets the speed and does not add to it:
    // repeated calls do not pile up. With speedGame 2 and numSpeedAct 1, a value of 7 gives 14
    // units per second downwards.
    RemoveForceHero(false);
    physics::Rigidbody* b = body();
    if (!b) return;
    b->AddVelocityChange({0, -value * Modules::speedGame * numSpeedAct, 0});
    b->WakeUp();
}

void HeroController::RemoveForceHero(bool sleep) {
    physics::Rigidbody* b = body();
    if (!b) return;
    b->SetVelocity({});
    b->SetAngularVelocity({});
    if (sleep) b->Sleep();
}

// The counterpart to the body settings made by JumpHero and FlyBalloon. It needs to run before
// AddForceHero whenever the body may still be kinematic.
void HeroController::SetRigibodyNormal() {
    physics::Rigidbody* b = body();
    if (!b) return;
    b->isKinematic = false;
    b->useGravity = true;
    b->interpolate = true;
}

// Only a slowdown is lifted: 0.6 goes back to 1, while a boost of 1.5 is left as it is.
void HeroController::RemoveSpeedSlow() {
    if (Modules::speedAddMoreUse < 1.0f) Modules::speedAddMoreUse = 1.0f;
}

void HeroController::SetLaneFollowItem(float pointItems) {
    // Maps an item's x to a lane by rounding: 2.6 becomes 3 and gives lane 1, 1.2 becomes 1 and
    // gives the middle lane 0, and -2 or less gives lane -1.
    const int n = engine::RoundToInt(pointItems);
    const int lane = n <= -2 ? -1 : (n >= 2 ? 1 : 0);
    numberLaneOld = numberLaneNew = lane;
    const Vec3 placed{float(lane) * moveLeftRight, transform().position().y, 0};
    SetHeroPosition(placed);
    oldPointBefore = placed;
}

// ---- 9. Clips and guards ----

void HeroController::CallAniNew(const engine::ClipPtr& aniClip, TypeAniRun typeAni, bool loopAni,
                                float speedMore, float speedAdd, float maxSpeed) {
    engine::ClipPlayer* player = aniHero.get();
    // With no player or clip, mesAniRunNow keeps its value, so it goes on naming the clip that was
    // really started last.
    if (!player || !aniClip) return;
    mesAniRunNow = typeAni;
    // The added speed is not scaled by speedMore, and -1 as maxSpeed means no limit. With
    // numSpeedAni 1, speedMore 1, speedAdd 0.5 and a limit of 1.3, the sum of 1.5 is cut to 1.3.
    float speed = numSpeedAni * speedMore + speedAdd;
    if (maxSpeed != -1 && speed > maxSpeed) speed = maxSpeed;
    player->Play(aniClip, speed, loopAni ? engine::WrapMode::loop : engine::WrapMode::once);
}

void HeroController::CallAniNew(const std::vector<engine::ClipPtr>& aniClips, TypeAniRun typeAni,
                                bool loopAni, float speedMore, float speedAdd, float maxSpeed) {
    // An empty list is a gap in the character's clips: nothing plays rather than reading past it.
    if (aniClips.empty()) return;
    // The upper bound of the integer range is exclusive, so the pick stays inside the list. A
    // single clip is taken without drawing a random number.
    const int pick = aniClips.size() == 1 ? 0 : engine::Random::Range(0, int(aniClips.size()));
    CallAniNew(aniClips[std::size_t(pick)], typeAni, loopAni, speedMore, speedAdd, maxSpeed);
}

// Returns how long the clip lasts at this speed: 2 seconds of clip at speed 0.5 give 4. It returns
// 0 when nothing was played or the speed is 0. mesAniRunNow is left alone, so the run's clip
// checks do not see menu clips.
float HeroController::CallAniMenu(const engine::ClipPtr& aniClip, float speedAni, bool loopAni) {
    engine::ClipPlayer* player = aniHero.get();
    if (!player || !aniClip) return 0;
    player->Play(aniClip, speedAni, loopAni ? engine::WrapMode::loop : engine::WrapMode::once);
    return speedAni != 0 ? aniClip->length / speedAni : 0;
}

bool HeroController::CheckAniRunBasic() const {
    return IsRunSet(mesAniRunNow);
}

bool HeroController::CheckAniAllowReturnRun() const {
    // Like IsRunSet, this depends on the enum's numbers: clips 12 to 26 hold off the automatic
    // return to running.
    return !(int(mesAniRunNow) >= 12 && int(mesAniRunNow) <= 26);
}

bool HeroController::CheckAniAllowJump() const {
    // A narrower span than in CheckAniAllowReturnRun: clips 20 to 26 also hold off the run clip,
    // but a jump may interrupt them.
    return !(int(mesAniRunNow) >= 12 && int(mesAniRunNow) <= 19) && !Flying();
}

bool HeroController::CheckAniAllowDown() const {
    return !Flying();
}

bool HeroController::CheckAniAllowSkis() const {
    return !Modules::useSkis && !Flying();
}

// Only chooses the run set that matches the active items. The clip itself changes when
// SetReturnRunBasic or another clip call reads typeAniRun.
void HeroController::SetAniAfterFall() {
    if (Modules::useSkis)
        typeAniRun = Modules::useMagnet ? TypeAniRun::runSkisMagnet : TypeAniRun::runSkis;
    else
        typeAniRun = Modules::useMagnet ? TypeAniRun::runMagnet : TypeAniRun::runNormal;
}

// ---- 10. Balloon flight ----

void HeroController::FlyBalloon() {
    checkFalling = false;
    if (CameraController* camera = MainCameraController()) camera->ResetTimeFollow();
    // The body is made kinematic below, so UpdateBalloon alone moves the hero at this speed until
    // SetFallBalloon hands it back to physics.
    speedFlying = numSpeedAct * speedBalloonFly;
    if (physics::Rigidbody* b = body()) {
        b->isKinematic = true;
        b->useGravity = false;
        b->interpolate = false;
    }
    mesFlyBalloon = true;
    if (GameObject* camera = Modules::MainCamera())
        if (auto* fog = camera->GetComponent<ChangeHeightFog>()) fog->SetEnabled(true);
    runTimeFlying = 0;
}

void HeroController::UpdateBalloon() {
    if (!mesFlyBalloon) return;
    const Vec3 p = transform().position();
    const Vec3 moved = engine::MoveTowards(p, {p.x, balloonHeight, 0}, speedFlying * engine::Time::deltaTime);
    SetHeroPosition(moved);
    if (moved.y < balloonHeight) {
        LowerCameraPitch();
        return;
    }
    // isFlying makes the request for the new scene a single one, on the first frame at full
    // height.
    if (!isFlying) {
        isFlying = true;
        if (GameObject* camera = Modules::MainCamera())
            if (auto* terrain = camera->GetComponent<TerrainController>()) terrain->SetNewScene(-1);
    }
    // The flying time counts only from the moment the balloon height is reached, so a longer climb
    // does not shorten the flight.
    runTimeFlying += engine::Time::deltaTime;
    if (runTimeFlying >= timeFlying) SetFallBalloon();
}

// Releases the hero to gravity but touches neither the status nor the clip. ReturnRunBasic sets
// the status back to play once a balloonDown clip has ended.
void HeroController::SetFallBalloon() {
    RemoveSpeedSlow();
    checkFalling = true;
    isFlying = false;
    mesFlyBalloon = false;
    SetRigibodyNormal();
    if (CameraController* camera = MainCameraController()) camera->ResetDeltaPoint();
}

void HeroController::DestroyBalloon() {
    if (myHotAirBalloon) engine::Destroy(myHotAirBalloon.get());
    // Clearing the handle at once makes a second call harmless, since there is then nothing left
    // to destroy.
    myHotAirBalloon = {};
}

// ---- 11. Bonus road ----

void HeroController::BonusRoadApex() {
    // Called every frame while the hero waits at the top, and works in phases. It holds the hero
    // until the panel's animator reports its show state, then hides the hero and swaps the scenery
    // once, then waits for startBonusRoad and finally shows the hero again and lets it drop.
    GameObject* panel = Modules::panelBGEffectBonus.get();
    auto* animator = panel ? panel->GetComponent<engine::Animator>() : nullptr;
    const Vec3 p = transform().position();
    if (Modules::startBonusRoad) {
        // Has to come before the SetFallJumpHero call below. With the status still at bonusEffect,
        // that method would turn back into this one and not start counting the hang time.
        Modules::statusGame = StatusGame::play;
        Modules::startBonusRoad = false;
        // Drops a lane change or backward motion left over from the road, which would otherwise go
        // on from its old lane and carry the hero out of the middle.
        mesStartMove = false;
        doneMoveLeftRight = true;
        mesStartBack = false;
        doneBackHero = true;
        hideMeshBonus = false;
        if (auto* shadow = gameObject().GetComponent<ShadowFixed>()) shadow->SetActiveShadow(true);
        for (GameObject* child : transform().children())
            child->SetActive(true);
        SetAniFalling();
        if (CameraController* camera = MainCameraController()) camera->ResetTimeFollow();
        SetFallJumpHero();  // now in play: the hang time and the drop onto the bonus road
        return;
    }
    // hideMeshBonus makes this swap happen once per visit, although the show state may last many
    // frames. The release above clears it for the next visit.
    if (!hideMeshBonus && animator && animator->IsInState("BGEffectBonusRoadShow")) {
        hideMeshBonus = true;
        if (auto* shadow = gameObject().GetComponent<ShadowFixed>()) shadow->SetActiveShadow(false);
        for (GameObject* child : transform().children())
            child->SetActive(false);
        numberLaneOld = numberLaneNew = 0;
        SetHeroPosition({0, jumpBonusHeight, 0});
        oldPointBefore = {0, jumpBonusHeight, 0};
        if (EnemyController* chaser = Chaser()) chaser->HideMesh();
        GameObject* camera = Modules::MainCamera();
        if (camera)
            if (auto* terrain = camera->GetComponent<TerrainController>()) terrain->SetBonusScene();
        if (CameraController* follow = MainCameraController())
            follow->SetPointAngle({0, 19.5f, -5.5f}, {25, 0, 0}, Modules::timeShowChest, 1.0f);
        if (camera) Modules::PlayAudioClipLoop(Modules::audioRoadBonus, camera);
        animator->SetTrigger("TriClose");
        return;
    }
    SetHeroPosition({p.x, jumpBonusHeight, 0});
}

void HeroController::SetDownBonusRoad(int typeAni) {
    if (Modules::statusGame == StatusGame::bonusEffect) return;
    // Entering and leaving the bonus road share the status bonusEffect, and this flag tells them
    // apart: JumpHero, SetFallJumpHero and SetReturnRunBasic test it so that the way out does not
    // start the entry again.
    overBonusRoad = true;
    Modules::statusGame = StatusGame::bonusEffect;
    if (typeAni == 1)
        CallAniNew(aniDieBack, TypeAniRun::dieBack, false, 1.0f, 0, -1);
    else if (typeAni == 0)
        SetAniFalling();
    else
        CallAniNew(aniIdleMenu, TypeAniRun::idleMenu, true, 1.0f, 0, 1.0f);
    if (GameObject* panel = Modules::panelBGEffectBonus.get()) {
        panel->SetActive(true);
        if (auto* animator = panel->GetComponent<engine::Animator>()) animator->SetTrigger("TriOpen");
    }
    // The wait is a check every 0.1 seconds: CheckEffectBonusDone schedules itself again until the
    // panel shows, and only then moves the hero back to the road.
    Invoke("CheckEffectBonusDone", 0.1f);
}

void HeroController::CheckEffectBonusDone() {
    GameObject* panel = Modules::panelBGEffectBonus.get();
    auto* animator = panel ? panel->GetComponent<engine::Animator>() : nullptr;
    // Without the panel there is nothing to wait for.
    if (animator && !animator->IsInState("BGEffectBonusRoadShow")) {
        Invoke("CheckEffectBonusDone", 0.1f);
        return;
    }
    RemoveSpeedSlow();
    Modules::useBonus = false;
    Modules::SetAllowHoverbike(true);
    numberLaneOld = numberLaneNew = 0;
    // The hero comes back in the middle lane at the cable flight's height and falls from there.
    SetHeroPosition({0, jumpCableHeight, 0});
    mesStartMove = false;
    doneMoveLeftRight = true;
    mesStartJump = false;
    mesStartBack = false;
    doneBackHero = true;
    // The drop counts as the end of a jump, so swipes up are refused until the hero has landed or
    // rolled.
    doneJumpHero = false;
    checkFalling = true;
    SetAniFalling();
    SetRigibodyNormal();
    AddForceHero(7);
    // A distance below 2 means the chaser is still close, so it is shown again and the timer that
    // lets it fall back by one step is started.
    if (Modules::distanceEnemy < 2) {
        if (EnemyController* chaser = Chaser()) chaser->ShowMesh();
        Invoke("UpdateFarEnemy", float(Modules::timeFarEnemy));
    }
    GameObject* camera = Modules::MainCamera();
    if (CameraController* follow = MainCameraController()) follow->ResetTimeFollow();
    if (camera)
        if (auto* terrain = camera->GetComponent<TerrainController>()) terrain->SetNewScene(-1);
    Modules::runAffterDownBonus = true;
    if (camera) Modules::PlayAudioClipLoop(Modules::audioBackgrond, camera);
    if (animator) animator->SetTrigger("TriClose");
    // Swipes are ignored until this point because they require the play status, so none can act on
    // a half-restored lane or body.
    Modules::statusGame = StatusGame::play;
    overBonusRoad = false;
}

// ---- 12. First-run guide ----

void HeroController::StepGuide(int fromStep) {
    // The steps are 0 left, 1 right, 2 up and 3 down, and must be done in that order. The call for
    // one step shows the text and arrow for the next: finishing the left swipe shows the right
    // one, with the arrow at 180 degrees. After step 3 the arrow is hidden.
    if (Modules::gameGuide != "YES" || Modules::stepGuide != fromStep || fromStep > 3) return;
    Modules::stepGuide = fromStep + 1;
    GameObject* panel = Modules::panelGameGuide.get();
    if (!panel) return;
    // Must be a valid index into each of the language tables used below.
    const int lang = Modules::indexLanguage;
    const std::string* text = nullptr;
    float arrow = 0;
    switch (fromStep) {
        case 0:
            text = &AllLanguages::playSwipeRight[lang];
            arrow = 180;
            break;
        case 1:
            text = &AllLanguages::playSwipeUp[lang];
            arrow = 270;
            break;
        case 2:
            text = &AllLanguages::playSwipeDown[lang];
            arrow = 90;
            break;
        default:
            text = &AllLanguages::playUseHoverboard[lang];
            break;
    }
    if (GameObject* label = panel->FindDescendant("TextGuide"))
        if (auto* l = label->GetComponent<ui::Label>()) l->text = *text;
    if (GameObject* arrowObject = panel->FindDescendant("ArrowGuide")) {
        if (fromStep == 3)
            arrowObject->SetActive(false);
        else
            arrowObject->transform().SetLocalEulerAngles({0, 0, arrow});
    }
}

// ---- 13. Ground probe for the terrain ----

float HeroController::GetGroundNear() {
    // Finds the height of the ground in the middle lane, whatever lane the hero is in, by looking
    // through obstacles. It returns 0 when there is no world or nothing is hit, which looks the
    // same as ground at height 0.
    physics::PhysicsWorld* world = physics::PhysicsWorld::Find(engine::World::Current());
    if (!world) return 0;
    const float startY = pointCheckRay ? pointCheckRay->transform().position().y : transform().position().y;
    const int terrainLayer = engine::Layers::NameToLayer("Trel-Terrain");
    Vec3 origin{0, startY, 0};
    float found = 0;
    // At most six surfaces are passed. If none of them is real ground, or a ray finds nothing
    // more, the last height hit is returned.
    for (int ray = 0; ray < 6; ++ray) {
        physics::RaycastHit hit;
        if (!world->Raycast(origin, -Vec3::Up(), hit)) break;
        found = hit.point.y;
        const BarrierInformation* barrier = hit.gameObject->GetComponent<BarrierInformation>();
        if ((hit.gameObject->layer == terrainLayer && !barrier) || (barrier && barrier->neverDestroy)) break;
        // Restarting 0.1 lower keeps the next ray from hitting the same surface. With a roof at 3
        // over terrain at 0, the second ray starts at 2.9 and the result is 0.
        origin = {0, hit.point.y - 0.1f, 0};
    }
    return found;
}

// ---- 14. Run start and menu model ----

void HeroController::ResetStatus() {
    mesStartMove = mesStartJump = mesStartBack = false;
    doneMoveLeftRight = doneJumpHero = doneBackHero = true;
}

void HeroController::ReStart() {
    if (onlyShowMenu > 0) return;
    if (CameraController* camera = MainCameraController()) camera->ResetTimeFollow();
    ResetStatus();
    ResetDown(false, false);
    numberLaneOld = numberLaneNew = handleJumpSkisWall = addMoreMove = 0;
    // The height is kept and only the lane is reset; the push from AddForceHero below brings the
    // hero down if it was in the air.
    const Vec3 placed{0, transform().position().y, 0};
    SetHeroPosition(placed);
    oldPointBefore = placed;
    overBonusRoad = false;
    checkFalling = false;
    AddForceHero(7);
    statusHero = StatusHero::run;
    typeAniRun = TypeAniRun::runNormal;
    CallAniNew(aniRunNormal, TypeAniRun::runNormal, true, 1.0f, Modules::moreSpeedAni, Modules::maxSpeedAni);
    // Timers from the run before, such as a pending CheckEffectBonusDone, must not fire in the new
    // one. The cancel has to come before the two calls below, or it would remove them too.
    CancelInvoke();
    Invoke("UpdateFarEnemy", float(Modules::timeFarEnemy));
    InvokeRepeating("CheckCeintBlock", 0.5f, 0.5f);
}

void HeroController::SetupShowMenu(int indexValue) {
    // Any value above 0 makes this a display model: Update and ReStart return at once, and the
    // body and collider are removed. From 2 upwards the shadow goes as well.
    onlyShowMenu = indexValue;
    if (indexValue <= 0) return;
    if (physics::Rigidbody* b = body()) engine::Destroy(b);
    if (myCollider) engine::Destroy(myCollider.get());
    if (indexValue >= 2)
        if (auto* shadow = gameObject().GetComponent<ShadowFixed>()) engine::Destroy(shadow);
}

void HeroController::UpdateFarEnemy() {
    // One step farther per call and never beyond 2: from 0 it goes to 1, then 2, and stays there.
    Modules::distanceEnemy = std::min(Modules::distanceEnemy + 1, 2);
}
