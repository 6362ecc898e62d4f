/*
 * Turns the object a little in each fixed step while startStatus is set, until StopRotate clears
 * it and restores originAngle.
 */
#include "shop/RotateZModels.h"

#include "platform/engine/Time.h"

void RotateZModels::StopRotate() {
    startStatus = false;
    transform().SetLocalEulerAngles(originAngle);
}

void RotateZModels::FixedUpdate() {
    if (!startStatus) return;
    engine::Transform& t = transform();
    // Multiplied on the right, the turn is about the object's own z axis; 100 degrees per second
    // over a 0.02 s step gives 2 degrees.
    t.SetLocalRotation(t.localRotation() *
                       engine::Quat::Euler({0, 0, speedRotate * engine::Time::fixedDeltaTime}));
}
