/*
 * Turns the sky material by the game clock, keeps the sky dome on its camera and spins
 * decorations.
 */
#include "world/RotateSkyBox.h"

#include "core/Modules.h"
#include "platform/engine/Time.h"

void RotateSkyBox::Update() {
    if (Modules::reducedEffect > 1) return;
    if (render::Material* sky = myMatSky.get())
        sky->SetFloat(render::Material::kRotation, float(engine::Time::time) * speed);
}

void SkyAroundCamera::LateUpdate() {
    if (const engine::GameObject* camera = target.get())
        transform().SetPosition(camera->transform().position());
}

void RotateQuads::FixedUpdate() {
    engine::Transform& t = transform();
    // Multiplying on the right turns about the object's own axis; 100 degrees per second gives 2
    // degrees in a 0.02 s step.
    t.SetLocalRotation(t.localRotation() * engine::Quat::AngleAxis(speedRotate * engine::Time::fixedDeltaTime,
                                                                   engine::Vec3::Forward()));
}
