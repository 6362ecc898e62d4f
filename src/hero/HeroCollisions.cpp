// What happens when the hero touches something: solid contacts are classified by where they
// touch its collider (ground below, a side, straight ahead, a slowing obstacle) and each class has
// its outcome — a landing, a wall ride on the board, a stumble and bounce back, losing the board
// instead of crashing, or one of the four fatal crashes. Trigger volumes hand pickups on to
// RunFunctionItem.
#include <algorithm>
#include <cmath>

#include "core/Modules.h"
#include "hero/CameraController.h"
#include "hero/ContactClass.h"
#include "hero/EnemyController.h"
#include "hero/HeroController.h"
#include "hero/PlaySparksSkis.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "shop/PanelShowUseItem.h"
#include "world/BarrierController.h"
#include "world/BarrierInformation.h"
#include "world/ChangeHeightFog.h"
#include "world/HighItemsController.h"
#include "world/ItemInformation.h"
#include "world/MoveToMagnet.h"
#include "world/PlayParticle.h"

using engine::GameObject;
using engine::Vec3;

namespace {

bool InPlay() {
    return Modules::statusGame == StatusGame::play;
}

int IdOf(const GameObject& object) {
    return int(object.GetInstanceID());
}

// Every timer bar of the hoverboard goes, its ending applied (which takes the board away).
void RemoveBoardBars() {
    GameObject* bars = Modules::containMesItems.get();
    if (!bars) return;
    for (GameObject* child : bars->transform().children())
        if (PanelShowUseItem* bar = child->GetComponent<PanelShowUseItem>())
            if (bar->codeItemNow == TypeItems::hoverboard) bar->RemovePanel(true);
}

// Null when there is no pool or the pool lacks this component; TriggerItem then skips the pickup
// effect but still hands out the item.
HighItemsController* Pickups() {
    GameObject* pool = Modules::poolOthers.get();
    return pool ? pool->GetComponent<HighItemsController>() : nullptr;
}

void PlayEffect(const engine::Ref<GameObject>& effect) {
    if (GameObject* e = effect.get())
        if (auto* particle = e->GetComponent<PlayParticle>()) particle->Play(false);
}

}  // namespace

// ---- 1, 2. Solid contacts ----

void HeroController::OnCollisionEnter(const engine::Collision& collision) {
    // HandleContact dereferences the touched object without a check, so a contact that brings none
    // has to stop here.
    if (onlyShowMenu > 0 || !collision.gameObject) return;
    HandleContact(collision);
}

// Classifies the contact first and acts on it second. The class is kept in typeCollider even when
// no outcome follows, as happens while Flying().
void HeroController::HandleContact(const engine::Collision& collision) {
    GameObject& touched = *collision.gameObject;
    const StatusGame status = Modules::statusGame;
    // Outside play and flight a contact has no outcome; only the touched object's id is noted.
    if (status != StatusGame::play && status != StatusGame::flyScene) {
        checkEnterExitCol = IdOf(touched);
        return;
    }
    doneJumpHero = true;
    // In flyScene the mark must survive, because the bottom case of RespondToContact recognises
    // the balloon's touchdown by balloonDriver. A wall ride in progress keeps its mark too.
    if (status != StatusGame::flyScene && handleJumpSkisWall == 0) mesAniRunNow = TypeAniRun::none;

    BarrierInformation* barrier = touched.GetComponent<BarrierInformation>();
    typeCollider = contact::Classify(TouchOf(collision, barrier));
    // During play and flight only ground is remembered here; walls and obstacles leave the id as
    // it was.
    if (typeCollider == TypeCollider::bottom) checkEnterExitCol = IdOf(touched);
    if (Flying()) return;
    RespondToContact(typeCollider, touched, barrier);
}

// Turns an engine contact into the plain values contact::Classify works on. Without a physics
// collider the part counts as a single point, its centre and top both taken from its transform.
contact::Touch HeroController::TouchOf(const engine::Collision& collision,
                                       const BarrierInformation* barrier) const {
    GameObject& touched = *collision.gameObject;
    contact::Touch t;
    // The touched part's box: its top, its centre.
    auto* other = dynamic_cast<physics::Collider*>(collision.collider);
    const physics::Bounds box = other ? other->bounds() : physics::Bounds{};
    t.partCentre = other ? box.center() : touched.transform().position();
    t.partTop = other ? box.max.y : touched.transform().position().y;
    t.hero = transform().position();
    // The same x that BackHero returns to, so "the lane it came from" means one thing to the
    // classification and to the bounce.
    t.cameFromX = oldPointBefore.x;
    t.rolling = isDown;
    if (barrier)
        t.barrier = contact::Barrier{barrier->typeBarrier, barrier->isWallLeft, barrier->isWallRight};
    // With no points `local` stays empty, and Classify starts from front unless the part is a ramp
    // step; worldY is then left at 0 and not read.
    if (collision.contactCount > 0 && myCollider) {
        // The points of a box against a box are the corners of where they meet; their centre
        // stands for the touch.
        Vec3 p;
        for (int i = 0; i < collision.contactCount; ++i)
            p += collision.contacts[i].point;
        // Corners at -0.3 and 0.3 across the collider average to 0, a touch straight ahead. Either
        // corner alone would lie beyond kSideOffset (0.05) and pass for a side.
        p = p / float(collision.contactCount);
        t.local = myCollider->transform().InverseTransformPoint(p);
        t.worldY = p.y;
    }
    return t;
}

void HeroController::RespondToContact(TypeCollider kind, GameObject& touched,
                                      const BarrierInformation* barrier) {
    const StatusGame status = Modules::statusGame;
    switch (kind) {
        case TypeCollider::bottom:
            // Ground under the hero counts as a landing only while checkFalling is set; running
            // from one floor part to the next changes nothing.
            if (!checkFalling) break;
            if (status == StatusGame::play) {
                HandleOnTerrain();
                if (!isDown) SetReturnRunBasic(false);
                AutoControlLast();
            } else if (status == StatusGame::flyScene && mesAniRunNow == TypeAniRun::balloonDriver) {
                // The balloon touches down.
                HandleOnTerrain();
                CallAniNew(aniMoveDown, TypeAniRun::balloonDown, false, 1.0f, 0, -1);
                // TriggerItem made the balloon a child of the hero. Here it passes to the ground
                // it touched, and stays there for the three seconds until DestroyBalloon is
                // called.
                if (GameObject* balloon = myHotAirBalloon.get()) balloon->SetParent(&touched, true);
                Invoke("DestroyBalloon", 3.0f);
                if (GameObject* camera = Modules::MainCamera())
                    if (auto* fog = camera->GetComponent<ChangeHeightFog>()) {
                        fog->ResetValue();
                        fog->SetEnabled(false);
                    }
            }
            break;
        case TypeCollider::left:
        case TypeCollider::right:
            // A side touched while the hero is still bouncing back from another one: there is no
            // lane left to return to, so it costs the board or, without one, the run.
            if (!doneBackHero) {
                if (Modules::useSkis)
                    RebornSkis();
                else
                    ColliderWithBarrier(TypeFalling::backScene);
            } else if (handleJumpSkisWall != 0) {
            } else if (barrier && barrier->supportSkis && Modules::useSkis) {
                // Reached only on the board, at a barrier that supports it, with no ride under
                // way; during a ride the branch above swallows further side contacts.
                WallRide(kind == TypeCollider::left);
            } else {
                // The stumble comes first because it can end in the policeCatch crash, which
                // starts its own bounce and clears doneBackHero. That is why the flag is tested
                // again before BackHero. The nearby barriers are gathered before the bounce for
                // UpdateBack to check.
                ColliderObjectSlowSpeed();
                GetCollWhenBack();
                if (doneBackHero) BackHero(1.0f);
                doneMoveLeftRight = true;
                stopMoveLeftRight = true;
            }
            break;
        case TypeCollider::front:
            if (Modules::useSkis) {
                // The board is spent in place of a crash, whatever stood ahead. Without a board,
                // only a part with BarrierInformation is fatal, since that names the kind of fall.
                RebornSkis();
            } else if (barrier) {
                Modules::PlayAudioClipFree(Modules::audioColliderDie, false);
                ColliderWithBarrier(barrier->typeFalling);
            }
            break;
        case TypeCollider::slower:
            ColliderObjectSlowSpeed();
            break;
        default:
            break;
    }
}

// ---- 3. Stumble ----

void HeroController::ColliderObjectSlowSpeed() {
    if (!InPlay() || Modules::gameGuide == "YES") return;
    // Counts down from far (2) through near (1) to caught (0). From 2, the first stumble gives 1
    // and slows the run; a second before the counter recovers gives 0, which takes the board or
    // ends the run.
    Modules::distanceEnemy -= 1;
    if (Modules::distanceEnemy <= 0) {
        Modules::distanceEnemy = 0;
        if (Modules::useSkis) {
            // The board takes the catch.
            RemoveBoardBars();
            Modules::distanceEnemy = 2;
            statusHero = StatusHero::run;
        } else {
            ColliderWithBarrier(TypeFalling::policeCatch);
        }
    } else if (!Flying()) {
        Modules::speedAddMoreUse = Modules::speedSlowCollider;
        // The delayed call is by name, so a crash or a stop in the meantime drops it through
        // CancelInvoke.
        Invoke("UpdateFarEnemy", float(Modules::timeFarEnemy));
    }
    Modules::PlayAudioClipFree(Modules::audioCollider, false);
}

// ---- 4. Bounce back ----

void HeroController::GetCollWhenBack() {
    // Cleared before the world is looked up, so that without a physics world UpdateBack finds an
    // empty list and not the barriers of an earlier bounce.
    listCollCheck.clear();
    physics::PhysicsWorld* world = physics::PhysicsWorld::Find(engine::World::Current());
    if (!world) return;
    // Taken once, as the bounce starts; UpdateBack then tests only these colliders each time and
    // makes no query of its own.
    world->OverlapSphere(transform().position(), 15, listCollCheck, engine::Layers::Mask({"Trel-Barrier"}));
}

// Sets up the return to the lane the hero left; UpdateBack does the moving and SetDoneBackHero
// ends it. `timeMore` scales the speed, so 2 would bounce back twice as fast.
void HeroController::BackHero(float timeMore) {
    RemoveForceHero(true);
    speedBack = numSpeedAct * speedMoveBack * timeMore;
    numberLaneNew = numberLaneOld;
    // The direction of travel along x. From x = 1.2 back to 0 it is -1; UpdateBack multiplies the
    // remaining distance by it to tell when the lane is reached.
    sightCheckBack = oldPointBefore.x < transform().position().x ? -1 : 1;
    // Until SetDoneBackHero sets it again, another side contact is treated as fatal or costs the
    // board, and a crash does not start a second bounce.
    doneBackHero = false;
    if (physics::Rigidbody* b = body()) {
        b->isKinematic = false;
        // Gravity is off for the length of the bounce, which is steered by position at the hero's
        // current height; SetDoneBackHero calls SetRigibodyNormal when it is over.
        b->useGravity = false;
        b->interpolate = true;
    }
    mesStartBack = true;
    mesStartMove = false;
}

void HeroController::UpdateBack() {
    if (Modules::statusGame == StatusGame::flyScene) mesStartBack = false;
    if (!mesStartBack) return;
    const Vec3 p = transform().position();
    for (physics::Collider* c : listCollCheck) {
        // Entries may have been switched off since the list was made, for example by RebornSkis
        // clearing the barriers around the hero. The test is on the hero's position, a point, not
        // on its whole collider.
        if (!c || !c->isActiveAndEnabled() || !c->bounds().Contains(p)) continue;
        // Bounced back into a barrier.
        if (Modules::useSkis) {
            // With the board the bounce carries on through the cleared space; without it the crash
            // stops the movement where it is. Either way one barrier is enough, hence the break.
            RebornSkis();
        } else {
            ColliderWithBarrier(TypeFalling::backScene);
            mesStartBack = false;
        }
        break;
    }
    if (!mesStartBack) return;
    // Height is left alone, while z is drawn back to 0 together with x, undoing any push along the
    // road.
    const Vec3 target{oldPointBefore.x, p.y, 0};
    const Vec3 moved = engine::MoveTowards(p, target, speedBack * engine::Time::deltaTime);
    SetHeroPosition(moved);
    // Going from 1.2 to 0 with direction -1: at 0.3 the product is (0 - 0.3) * -1 = 0.3 and the
    // bounce goes on; at 0 it is 0 and the bounce ends.
    if ((target.x - moved.x) * float(sightCheckBack) <= 0) SetDoneBackHero();
}

void HeroController::SetDoneBackHero() {
    // The slowdown and the bounce and wall ride flags are cleared ahead of the early return, so
    // they do not outlast the bounce when the hero has taken off meanwhile.
    RemoveSpeedSlow();
    mesStartBack = false;
    doneBackHero = true;
    handleJumpSkisWall = 0;
    const StatusGame status = Modules::statusGame;
    if (status == StatusGame::flyScene || status == StatusGame::bonusEffect || Flying()) return;
    // Puts the hero exactly on the lane, since the last step may have left a remainder in z.
    SetHeroPosition({oldPointBefore.x, transform().position().y, 0});
    SetRigibodyNormal();
    // The glance to a side replaces only the normal run clip; any other clip under way is left to
    // play.
    if (status == StatusGame::play && typeAniRun == TypeAniRun::runNormal) {
        if (engine::Random::Range(0, 2) == 0)
            CallAniNew(aniSideLeft, TypeAniRun::seeSideLeft, false, 1.0f, 0, -1);
        else
            CallAniNew(aniSideRight, TypeAniRun::seeSideRight, false, 1.0f, 0, -1);
    }
    AddForceHero(7);
}

// ---- 5. Wall ride on the board ----

void HeroController::WallRide(bool left) {
    // The ride is a jump with its own clip: JumpHero goes first so that the wall clip chosen below
    // is the last one asked for.
    JumpHero();
    PlaySparksSkis* sparks = skisNow ? skisNow->GetComponent<PlaySparksSkis>() : nullptr;
    if (left) {
        // 1 is a ride on the left wall, 2 on the right, 0 none. While it is not 0, HandleContact
        // keeps the animation mark and RespondToContact ignores side contacts, so the wall being
        // ridden does not cause a stumble.
        handleJumpSkisWall = 1;
        if (Modules::useMagnet)
            CallAniNew(aniLeftSkisWallMagnet, TypeAniRun::wallLeftSkisMagnet, false, 1.0f, 0, -1);
        else
            CallAniNew(aniLeftSkisWall, TypeAniRun::wallLeftSkis, false, 1.0f, 0, -1);
    } else {
        handleJumpSkisWall = 2;
        if (Modules::useMagnet)
            CallAniNew(aniRightSkisWallMagnet, TypeAniRun::wallRightSkisMagnet, false, 1.0f, 0, -1);
        else
            CallAniNew(aniRightSkisWall, TypeAniRun::wallRightSkis, false, 1.0f, 0, -1);
    }
    if (sparks) sparks->PlayParticle(left);
    doneMoveLeftRight = true;
    stopMoveLeftRight = true;
}

// ---- 6. Losing the board instead of crashing ----

void HeroController::RebornSkis() {
    // Clears the road around the hero, so that it does not hit the same obstacle again without the
    // board, then takes the board away and sends the chaser back to far.
    PlayEffect(Modules::parSkisCollider);
    Modules::PlayAudioClipFree(Modules::audioParColSkis, false);
    if (CameraController* camera = MainCameraController()) camera->StartShake();
    GameObject* hero = Modules::mainCharacter.get();
    physics::PhysicsWorld* world = physics::PhysicsWorld::Find(engine::World::Current());
    if (hero && world) {
        // The radius grows with the speed of the run: a range of 20 at speed 1.5 clears 30 units.
        world->OverlapSphere(hero->transform().position(), Modules::rangeReborn * Modules::speedGame,
                             overlapScratch_);
        // Resetting a barrier hides its parts: hold what was found by reference.
        clearing_.clear();
        for (physics::Collider* c : overlapScratch_)
            clearing_.emplace_back(&c->gameObject());
        for (const engine::Ref<GameObject>& found : clearing_) {
            GameObject* object = found.get();
            if (!object) continue;
            if (BarrierInformation* part = object->GetComponent<BarrierInformation>()) {
                // The whole group goes, not just the part that was found. Parts marked
                // neverDestroy, and those without a group, stay.
                GameObject* group = part->parentBarrier.get();
                if (group && !part->neverDestroy) {
                    if (auto* controller = group->GetComponent<BarrierController>())
                        controller->ResetBarrier();
                    group->SetActive(false);
                }
            }
            if (ItemInformation* item = object->GetComponent<ItemInformation>()) {
                const TypeItems kind = item->typeItem;
                // Gates and tunnel marks must survive the clearing: a removed endTunner would
                // never make its SetAllowHoverbike(true) call in TriggerItem.
                if (kind != TypeItems::nextGate && kind != TypeItems::startTunner &&
                    kind != TypeItems::endTunner) {
                    item->ResetItem();
                    object->SetActive(false);
                }
            }
        }
    }
    RemoveBoardBars();
    Modules::distanceEnemy = 2;
    statusHero = StatusHero::run;
}

// ---- 7. Fatal crash ----

void HeroController::ColliderWithBarrier(TypeFalling typeDie) {
    if (Modules::statusGame == StatusGame::stop) return;
    // On the bonus road a crash only brings the hero down from it; the run is not over and none of
    // the steps below apply.
    if (Modules::useBonus) {
        SetDownBonusRoad(1);
        return;
    }
    mesStartJump = false;
    doneJumpHero = true;
    // Returns the camera from a gate to the hero and resets its follow time. It has to come before
    // the switch, where backScene sets a follow time of its own.
    SetBackObjectFollow();
    if (CameraController* camera = MainCameraController()) camera->StartShake();
    // A crash during a bounce lets that bounce stand and does not start it anew.
    if (doneBackHero) {
        BackHero(1.0f);
        doneMoveLeftRight = true;
        stopMoveLeftRight = true;
    }
    // Pending calls belong to a run that has ended. This must come before the Invoke at the end,
    // or the save-me box would be cancelled as well.
    CancelInvoke();
    float delay = 1.0f;
    switch (typeDie) {
        case TypeFalling::front:
            // The chaser reads statusHero once when the run is over: fallA and fallB give its stun
            // clip, fallC its attack.
            statusHero = StatusHero::fallA;
            CallAniNew(aniDieFront, TypeAniRun::dieFront, false, 1.0f, 0, -1);
            break;
        case TypeFalling::back:
            statusHero = StatusHero::fallA;
            CallAniNew(aniDieBack, TypeAniRun::dieBack, false, 1.0f, 0, -1);
            break;
        case TypeFalling::backScene:
            statusHero = StatusHero::fallB;
            CallAniNew(aniDieBackScene, TypeAniRun::dieBackScene, false, 1.0f, 0, -1);
            if (CameraController* camera = MainCameraController()) camera->timeFollow = 0.01f;
            delay = 2.0f;
            break;
        case TypeFalling::policeCatch:
            statusHero = StatusHero::fallC;
            CallAniNew(aniDieCatch, TypeAniRun::dieCatch, false, 1.0f, 0, -1);
            // Set before SetNearFarPoint, which reads the counter: anything below 2 places the
            // chaser at the near depth and shows it. The `false` keeps the chaser's own x. Its
            // Update ignores 0, so no near or far move follows.
            Modules::distanceEnemy = 0;
            if (EnemyController* chaser = Chaser()) chaser->SetNearFarPoint(false);
            delay = 3.0f;
            break;
    }
    if (GameObject* panel = Modules::panelChallenge.get()) panel->SetActive(false);
    Modules::statusGame = StatusGame::over;
    Invoke("ShowBoxSaveMe", delay);
}

// ---- 8. After the crash ----

void HeroController::ShowPanelCrack() {
    GameObject* panel = Modules::panelCrackGlass.get();
    // A panel already showing is left alone, so the glass sound is not repeated.
    if (!panel || panel->activeSelf()) return;
    panel->SetActive(true);
    Modules::PlayAudioClipFree(Modules::audioBrokenGlass, false);
    // Ends the very short follow time that a backScene crash gave the camera.
    if (CameraController* camera = MainCameraController()) camera->ResetTimeFollow();
}

void HeroController::ShowBoxSaveMe() {
    // Called by name some seconds after the crash, so the state of the game is checked again here
    // and may have moved on.
    if (Modules::statusGame == StatusGame::stop) return;
    // The hero also runs in scenes without the main page or the race's connection (its own
    // tests): there nobody answers these two.
    engine::SendMessageIfHandled(Modules::MainCamera(), "ButtonStopRecord");
    // In an online race the room is cancelled and the save-me box is not offered.
    if (Modules::startViewOnline) {
        engine::SendMessageIfHandled(Modules::networkManager.get(), "CancelRoom");
        return;
    }
    if (Modules::statusGame != StatusGame::over) return;
    GameObject* box = Modules::mesSaveMeBox.get();
    if (!box) return;
    box->SetActive(true);
    if (auto* animator = box->GetComponent<engine::Animator>()) animator->SetTrigger("TriOpen");
    // A bare box in the hero's own tests has no save-me behaviour to start.
    engine::SendMessageIfHandled(box, "StartShowMessage");
}

// ---- 9. Trigger volumes ----

void HeroController::OnTriggerEnter(engine::Component& otherCollider) {
    // Stricter than solid contacts, which also count in flyScene: pickups work only during play.
    if (onlyShowMenu > 0 || !InPlay()) return;
    TriggerItem(otherCollider.gameObject());
}

// Kinds that need special handling return from the switch; the others go on to the shared end,
// which shows the effect, resets the item and hands it to RunFunctionItem. Kind and position are
// read first, before ResetItem can touch them.
void HeroController::TriggerItem(GameObject& volume) {
    ItemInformation* item = volume.GetComponent<ItemInformation>();
    if (!item) return;
    const TypeItems kind = item->typeItem;
    const Vec3 at = volume.transform().position();
    switch (kind) {
        case TypeItems::balloon: {
            SetHeroPosition(at);
            DestroyBalloon();
            GameObject* copy = engine::Instantiate(volume, &gameObject());
            copy->transform().SetPosition(at);
            // The copy travels with the hero, so its collider and item data are switched off;
            // otherwise the hero could keep touching and collecting its own balloon.
            if (auto* c = copy->GetComponent<physics::Collider>()) c->SetEnabled(false);
            if (auto* info = copy->GetComponent<ItemInformation>()) info->SetEnabled(false);
            myHotAirBalloon = copy;
            item->ResetItem();
            volume.SetActive(false);
            RunFunctionItem(TypeItems::balloon, at.x, false);
            return;
        }
        case TypeItems::nextGate:
            if (GameObject* follow = item->pointFllow.get()) {
                itemCamera = &volume;
                // Taken off its parent, the gate no longer moves or disappears with it while the
                // camera follows a point on it. SetBackObjectFollow destroys it after two seconds,
                // or earlier on a crash.
                volume.SetParent(nullptr, true);
                if (CameraController* camera = MainCameraController()) {
                    camera->SetObjectFollow(follow);
                    camera->timeFollow = 0.5f;
                }
                Invoke("SetBackObjectFollow", 2.0f);
            }
            return;
        case TypeItems::startTunner:
            Modules::SetAllowHoverbike(false);
            return;
        case TypeItems::endTunner:
            Modules::SetAllowHoverbike(true);
            return;
        case TypeItems::challenge:
            // Copied to the hero before ResetItem, ready for RunFunctionItem.
            valueChallenge = item->valueText;
            indexChallenge = item->indexText;
            break;
        case TypeItems::trampoline:
        case TypeItems::roadBonus:
            // The hero is placed exactly on the item, so its launch starts from the same spot
            // however it was touched.
            SetHeroPosition(at);
            break;
        default:
            break;
    }
    if (kind == TypeItems::coin) {
        // A coin the magnet pulls is the magnet's to collect; one already taken is gone.
        if (volume.GetComponent<MoveToMagnet>()) return;
        GameObject* model = volume.transform().GetChild(0);
        if (model && !model->activeSelf()) return;
    }
    if (HighItemsController* pickups = Pickups()) {
        if (kind == TypeItems::coin)
            pickups->PlayEffectEatCoins(at);
        else
            pickups->PlayEffectEatItems(at);
    }
    item->ResetItem();
    // The trampoline and the bonus road entrance stay visible after use; other items that get this
    // far vanish.
    if (kind != TypeItems::trampoline && kind != TypeItems::roadBonus) volume.SetActive(false);
    RunFunctionItem(kind, at.x, false);
}

// Runs from the gate's timer and from a crash. A second call finds itemCamera empty and only
// points the camera at the hero again.
void HeroController::SetBackObjectFollow() {
    if (CameraController* camera = MainCameraController()) {
        camera->ResetTimeFollow();
        camera->SetObjectFollow(Modules::mainCharacter.get());
    }
    if (GameObject* gate = itemCamera.get()) engine::Destroy(gate);
    itemCamera = {};
}

// ---- 10. Stopping the run ----

void HeroController::SetStopGame() {
    SetRigibodyNormal();
    CallAniNew(aniIdleMenu, TypeAniRun::idleMenu, true, 1.0f, 0, 1.0f);
    // When the chaser has not yet played its ending, this status gives it the stun clip.
    statusHero = StatusHero::fallB;
    Modules::statusGame = StatusGame::stop;
    // As in ShowBoxSaveMe: a scene without the main page has no recording to stop.
    engine::SendMessageIfHandled(Modules::MainCamera(), "ButtonStopRecord");
    // Drops a waiting ShowBoxSaveMe along with the other delayed calls, so nothing from the
    // stopped run fires later.
    CancelInvoke();
}
