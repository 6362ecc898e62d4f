// Stand-in bodies until the chaser is written.
#include "hero/EnemyController.h"

void EnemyController::ReStart(bool) {}
void EnemyController::SetNearFarPoint(bool) {}
void EnemyController::ShowMesh() {}
void EnemyController::HideMesh() {}
void EnemyController::CallAniNew(const engine::ClipPtr&, StatusHero, bool, float, float, float) {}
float EnemyController::CallAniMenu(const engine::ClipPtr&, float) { return 0; }
void EnemyController::Start() {}
void EnemyController::FixedUpdate() {}
void EnemyController::Update() {}
