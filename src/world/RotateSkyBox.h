// The sky's slow turn: every frame the sky material's "_Rotation" follows the game's clock, so
// the clouds drift round the horizon. At the low effects level the sky stands still where it
// is; back at medium or high it takes the angle of the current time again.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/render/SceneComponents.h"

class RotateSkyBox : public engine::BehaviourT<RotateSkyBox> {
public:
    render::MaterialPtr myMatSky;
    float speed = 1.0f;  // degrees per second

    void Update() override;
};

// Keeps the sky dome centred on a camera (only its position: the dome does not turn with the
// view), so the sky is never reached however far the camera goes.
class SkyAroundCamera : public engine::BehaviourT<SkyAroundCamera> {
public:
    engine::Ref<engine::GameObject> target;

    void LateUpdate() override;
};

// A spinning decoration: turns about its own z axis every fixed step.
class RotateQuads : public engine::BehaviourT<RotateQuads> {
public:
    float speedRotate = 100;  // degrees per second

    void FixedUpdate() override;
};
