// Stand-in bodies until this part of the hero is written (a few small ones filled in so the
// power-ups can be tried before the locomotion lands).
#include "hero/HeroController.h"

#include "core/Modules.h"

void HeroController::MoveLeft(bool /*checkMoreMove*/) {  }
void HeroController::MoveRight(bool /*checkMoreMove*/) {  }
void HeroController::MoveUp(bool /*checkMoreMove*/) {  }
void HeroController::MoveDown(bool /*checkMoreMove*/) {  }
void HeroController::ReStart() {  }
void HeroController::SetupShowMenu(int /*indexValue*/) {  }
void HeroController::ResetStatus() {
    mesStartMove = mesStartJump = mesStartBack = false;
    doneMoveLeftRight = doneJumpHero = doneBackHero = true;
}
void HeroController::JumpHero() {  }
bool HeroController::ResetDown(bool /*addFore*/, bool /*checkDown*/) { return false; }
void HeroController::SetReturnRunBasic(bool /*autoReturn*/) {  }
void HeroController::HandleOnTerrain() {  }
void HeroController::AutoControlLast() {  }
bool HeroController::SetFallingAfterAction(bool /*addFore*/, bool /*checkDown*/) { return false; }
bool HeroController::CheckNearGround(float /*heightCheck*/) { return false; }
float HeroController::GetGroundNear() { return 0; }
void HeroController::SetAniFalling() {  }
void HeroController::SetAniAfterFall() {
    if (Modules::useSkis) typeAniRun = Modules::useMagnet ? TypeAniRun::runSkisMagnet : TypeAniRun::runSkis;
    else typeAniRun = Modules::useMagnet ? TypeAniRun::runMagnet : TypeAniRun::runNormal;
}
void HeroController::CallAniNew(const engine::ClipPtr& aniClip, TypeAniRun typeAni, bool loopAni, float speedMore,
                                float speedAdd, float maxSpeed) {
    engine::ClipPlayer* player = aniHero.get();
    if (!player || !aniClip) return;
    mesAniRunNow = typeAni;
    float speed = numSpeedAni * speedMore + speedAdd;
    if (maxSpeed != -1 && speed > maxSpeed) speed = maxSpeed;
    player->Play(aniClip, speed, loopAni ? engine::WrapMode::loop : engine::WrapMode::once);
}
void HeroController::CallAniNew(const std::vector<engine::ClipPtr>& aniClips, TypeAniRun typeAni, bool loopAni,
                                float speedMore, float speedAdd, float maxSpeed) {
    if (!aniClips.empty()) CallAniNew(aniClips.front(), typeAni, loopAni, speedMore, speedAdd, maxSpeed);
}
float HeroController::CallAniMenu(const engine::ClipPtr& /*aniClip*/, float /*speedAni*/, bool /*loopAni*/) { return 0; }
bool HeroController::CheckAniRunBasic() const { return false; }
bool HeroController::CheckAniAllowReturnRun() const { return false; }
bool HeroController::CheckAniAllowJump() const { return false; }
bool HeroController::CheckAniAllowDown() const { return false; }
bool HeroController::CheckAniAllowSkis() const {
    return !Modules::useSkis && !Modules::useRocket && !Modules::useJumper && !Modules::useCable;
}
void HeroController::AddForceHero(float /*value*/) {  }
void HeroController::RemoveForceHero(bool /*sleep*/) {  }
void HeroController::SetRigibodyNormal() {  }
void HeroController::RemoveSpeedSlow() {  }
void HeroController::SetLaneFollowItem(float pointItems) {
    const int n = engine::RoundToInt(pointItems);
    const int lane = n <= -2 ? -1 : n >= 2 ? 1 : 0;
    numberLaneOld = numberLaneNew = lane;
    engine::Vec3 p = transform().position();
    p = {float(lane) * moveLeftRight, p.y, 0};
    transform().SetPosition(p);
    oldPointBefore = p;
}
void HeroController::FlyBalloon() {  }
void HeroController::SetFallBalloon() {  }
void HeroController::DestroyBalloon() {  }
void HeroController::SetDownBonusRoad(int /*typeAni*/) {  }
void HeroController::CheckEffectBonusDone() {  }
void HeroController::UpdateFarEnemy() {  }
void HeroController::Awake() {  }
void HeroController::Start() {  }
void HeroController::Update() {  }
void HeroController::OnCollisionEnter(const engine::Collision& /*collision*/) {  }
void HeroController::OnCollisionExit(const engine::Collision& /*collision*/) {  }
void HeroController::OnTriggerEnter(engine::Component& /*otherCollider*/) {  }
physics::Rigidbody* HeroController::body() const { return nullptr; }
CameraController* HeroController::MainCameraController() { return nullptr; }
EnemyController* HeroController::Chaser() { return nullptr; }
HeroController* HeroController::Main() {
    engine::GameObject* hero = Modules::mainCharacter.get();
    return hero ? hero->GetComponent<HeroController>() : nullptr;
}
bool HeroController::Flying() { return Modules::useRocket || Modules::useJumper || Modules::useCable; }
void HeroController::ReturnRunBasic() {  }
void HeroController::UpdateMoveLeftRight() {  }
void HeroController::UpdateJump() {  }
void HeroController::UpdateBack() {  }
void HeroController::UpdateBalloon() {  }
void HeroController::MoveHero(bool /*moveLeft*/) {  }
void HeroController::SetDoneMoveLeftRight() {  }
void HeroController::SetFallJumpHero() {  }
void HeroController::BonusRoadApex() {  }
void HeroController::StepGuide(int /*fromStep*/) {  }
void HeroController::PlaySideClip(bool /*left*/) {  }
void HeroController::LowerCameraPitch() {  }
void HeroController::SetColliderScale(float /*scaleX*/, float /*scaleY*/, float /*pointY*/) {  }
