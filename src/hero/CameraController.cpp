#include "hero/CameraController.h"

#include <cmath>

#include "core/Modules.h"
#include "hero/HeroController.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Time.h"
#include "platform/render/SceneComponents.h"

using engine::Vec3;

namespace {
// The menu's camera animation ends in this state; following starts from there.
constexpr std::string_view kMenuRunState = "CameraMenuRun";
constexpr float kCheckAnimationDelay = 0.1f;
}  // namespace

void CameraController::Awake() {
    originTimeFollow = timeFollow;
    allowFollow = true;
}

void CameraController::OnEnable() {
    CancelInvoke();
    Invoke("CheckDoneAnimation", kCheckAnimationDelay);
}

void CameraController::OnDisable() {
    CancelInvoke();
}

void CameraController::CallStart() {
    CancelInvoke();
    // Back on the menu the camera rests where the menu animation puts it until that animation
    // reaches its end again; following on with a zero offset would put it inside the hero.
    mesStartFollow = false;
    deltaPoint = Vec3{};
    deltaAngle = Vec3{};
    allowFollow = true;
    ResetPointAngle();
    timeFollow = originTimeFollow;
    Invoke("CheckDoneAnimation", kCheckAnimationDelay);
}

void CameraController::CheckDoneAnimation() {
    engine::Animator* animator = gameObject().GetComponent<engine::Animator>();
    if (animator && !animator->IsInState(kMenuRunState)) {
        Invoke("CheckDoneAnimation", kCheckAnimationDelay);
        return;
    }
    objectFollow = Modules::mainCharacter.get();
    if (animator) animator->SetEnabled(false);
    deltaPoint = originPoint;
    originDeltaPoint = originPoint;
    deltaAngle = originAngle;
    mesStartFollow = true;
}

void CameraController::SetObjectFollow(engine::GameObject* newObject) {
    objectFollow = newObject;
}

void CameraController::SetPointAngle(Vec3 newPoint, Vec3 newAngle, float timeStay, float newTimeFollow) {
    timeFollow = newTimeFollow;
    allowFollow = false;
    transform().SetPosition(newPoint);
    transform().SetEulerAngles(newAngle);
    Invoke("StartAllowFollow", timeStay);
}

void CameraController::StartAllowFollow() {
    allowFollow = true;
}

void CameraController::ResetPointAngle() {
    transform().SetPosition(originPoint);
    transform().SetEulerAngles(originAngle);
}

void CameraController::StartShake() {
    shakeStart_ = engine::Time::time;
}

Vec3 CameraController::ShakeOffset(float since) {
    // Two sines of unrelated frequencies across and up, fading out with the square of the time
    // left: a jolt that is over before the crash clip has got going.
    constexpr float kAmplitude = 0.22f;
    constexpr float kTwoPi = 6.2831853f;
    // A player who asked for less motion gets the crash without the jolt.
    if (Modules::ReducedMotion()) return {};
    if (since < 0 || since >= kShakeSeconds) return {};
    const float left = 1 - since / kShakeSeconds;
    const float size = kAmplitude * left * left;
    return {size * std::sin(kTwoPi * 23 * since), size * std::sin(kTwoPi * 31 * since + 1.3f), 0};
}

void CameraController::ApplyShake() {
    if (shakeStart_ < 0) return;
    const float since = float(engine::Time::time - shakeStart_);
    if (since >= kShakeSeconds) shakeStart_ = -1;
    if (auto* view = gameObject().GetComponent<render::SceneCamera>()) view->viewOffset = ShakeOffset(since);
}

void CameraController::LateUpdate() {
    ApplyShake();
    engine::GameObject* target = objectFollow.get();
    if (!mesStartFollow || !target || !allowFollow) return;

    Vec3 offset = deltaPoint;
    const Vec3 targetPoint = target->transform().position();

    // Under a roof the camera climbs less than the hero, so it stays below the ceiling.
    const HeroController* hero = target->GetComponent<HeroController>();
    const bool roofRule = !Modules::useJumper && !Modules::useRocket && !Modules::useCable &&
                          Modules::statusGame != StatusGame::flyScene && hero && !hero->hideMeshBonus &&
                          !Modules::allowUseHoverbike;
    if (roofRule) {
        const float base = targetPoint.y < heightBasic ? heightUnder : heightBasic;
        if (targetPoint.y < base + heightMaxAllow)
            offset.y = deltaPoint.y - (targetPoint.y - base) / numConver;
    }

    const float dt = engine::Time::deltaTime;
    transform().SetPosition(
        engine::SmoothDamp(transform().position(), targetPoint + offset, velocityPoint, timeFollow, dt));
    // Angles read back in [0, 360) and are smoothed one by one as plain numbers.
    const Vec3 angles =
        engine::SmoothDamp(transform().eulerAngles(), target->transform().eulerAngles() + deltaAngle,
                           velocityRotate, timeFollow, dt);
    transform().SetEulerAngles(angles);
}
