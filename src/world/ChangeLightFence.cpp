/*
 * Keeps a lamp cycling by having every change show the next material and then book the following
 * change through a delayed call by name.
 */
#include "world/ChangeLightFence.h"

#include "platform/engine/Random.h"

void ChangeLightFence::Start() {
    lightRedNow = true;
    if (!myMesh) myMesh = gameObject().GetComponent<render::MeshRenderer>();
    Schedule();
}

void ChangeLightFence::Schedule() {
    Invoke("UpdateNewLight", engine::Random::Cosmetic().Range(timeChange.x, timeChange.y));
}

void ChangeLightFence::Show(const render::MaterialPtr& material) {
    if (render::MeshRenderer* lamp = myMesh.get()) lamp->material = material;
}

void ChangeLightFence::UpdateNewLight() {
    if (lightRedNow) {
        Show(lightGreen);
        lightRedNow = false;
        lightYellowNow = false;
    } else if (lightYellow && !lightYellowNow) {
        // lightRedNow stays false through yellow, so lightYellowNow alone sends the next change on
        // to red.
        Show(lightYellow);
        lightYellowNow = true;
    } else {
        Show(lightRed);
        lightRedNow = true;
    }
    Schedule();
}
