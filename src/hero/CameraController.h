// The main camera's follow: a smoothed offset from the target (normally the hero), the roof rule
// that keeps it low under ceilings, parking at a fixed point for a while, and waiting for the
// menu's camera animation to reach "CameraMenuRun" before following at all.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/CallByName.h"
#include "platform/engine/Math.h"

class CameraController : public engine::BehaviourT<CameraController> {
public:
    float timeFollow = 0.25f;
    float originTimeFollow = 0.25f;
    engine::Vec3 originDeltaPoint;
    engine::Vec3 originPoint{0, 9.5f, -13.5f};
    engine::Vec3 originAngle{18, 0, 0};
    engine::Vec3 deltaPoint;
    engine::Vec3 deltaAngle;
    bool mesStartFollow = false;
    engine::Vec3 velocityPoint;
    engine::Vec3 velocityRotate;
    engine::Ref<engine::GameObject> objectFollow;
    float heightBasic = -1.0f;
    float heightUnder = -20.7f;
    float numConver = 2.5f;
    float heightMaxAllow = 15.0f;
    bool allowFollow = true;

    // A short, quickly fading shake of the picture (a crash). It moves only what is drawn,
    // never the camera's transform, so nothing in a run depends on it.
    void StartShake();
    // The shake's offset of the picture, in the camera's own axes, `since` seconds after it
    // began; zero once it is over. The one place that decides whether the picture shakes.
    static engine::Vec3 ShakeOffset(float since);
    static constexpr float kShakeSeconds = 0.3f;

    void CallStart();
    void ResetTimeFollow() { timeFollow = originTimeFollow; }
    void ResetDeltaPoint() { deltaPoint = originDeltaPoint; }
    void UpdateDeltaPoint(engine::Vec3 addMore) { deltaPoint += addMore; }
    void SetObjectFollow(engine::GameObject* newObject);
    void SetPointAngle(engine::Vec3 newPoint, engine::Vec3 newAngle, float timeStay, float newTimeFollow);
    void StartAllowFollow();
    void CheckDoneAnimation();
    void ResetPointAngle();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void ApplyShake();
    double shakeStart_ = -1;  // game time the shake began; negative: none

public:
    KD_CALLABLE_TABLE(CameraController) {
        KD_BIND(StartAllowFollow);
        KD_BIND(CheckDoneAnimation);
    }
};
