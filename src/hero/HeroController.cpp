// Stand-in bodies until this part of the hero is written.
#include "hero/HeroController.h"

void HeroController::MoveLeft(bool /*checkMoreMove*/) {  }
void HeroController::MoveRight(bool /*checkMoreMove*/) {  }
void HeroController::MoveUp(bool /*checkMoreMove*/) {  }
void HeroController::MoveDown(bool /*checkMoreMove*/) {  }
void HeroController::ReStart() {  }
void HeroController::SetupShowMenu(int /*indexValue*/) {  }
void HeroController::ResetStatus() {  }
void HeroController::JumpHero() {  }
bool HeroController::ResetDown(bool /*addFore*/, bool /*checkDown*/) { return false; }
void HeroController::SetReturnRunBasic(bool /*autoReturn*/) {  }
void HeroController::HandleOnTerrain() {  }
void HeroController::AutoControlLast() {  }
bool HeroController::SetFallingAfterAction(bool /*addFore*/, bool /*checkDown*/) { return false; }
bool HeroController::CheckNearGround(float /*heightCheck*/) { return false; }
float HeroController::GetGroundNear() { return 0; }
void HeroController::SetAniFalling() {  }
void HeroController::SetAniAfterFall() {  }
float HeroController::CallAniMenu(const engine::ClipPtr& /*aniClip*/, float /*speedAni*/, bool /*loopAni*/) { return 0; }
bool HeroController::CheckAniRunBasic() const { return false; }
bool HeroController::CheckAniAllowReturnRun() const { return false; }
bool HeroController::CheckAniAllowJump() const { return false; }
bool HeroController::CheckAniAllowDown() const { return false; }
bool HeroController::CheckAniAllowSkis() const { return false; }
void HeroController::AddForceHero(float /*value*/) {  }
void HeroController::RemoveForceHero(bool /*sleep*/) {  }
void HeroController::SetRigibodyNormal() {  }
void HeroController::RemoveSpeedSlow() {  }
void HeroController::SetLaneFollowItem(float /*pointItems*/) {  }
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
HeroController* HeroController::Main() { return nullptr; }
bool HeroController::Flying() { return false; }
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
