// Stand-in bodies until the camera is written.
#include "hero/CameraController.h"

void CameraController::CallStart() {}
void CameraController::SetObjectFollow(engine::GameObject*) {}
void CameraController::SetPointAngle(engine::Vec3, engine::Vec3, float, float) {}
void CameraController::StartAllowFollow() {}
void CameraController::CheckDoneAnimation() {}
void CameraController::ResetPointAngle() {}
void CameraController::Awake() {}
void CameraController::OnEnable() {}
void CameraController::OnDisable() {}
void CameraController::LateUpdate() {}
