/*
 * Runs all particle systems of one effect object together. Play adds the sound and leaves the rest
 * to PlaySystems, which sets the end time, moves the object if asked, then sets each system's
 * density and restarts it.
 */
#include "world/PlayParticle.h"

#include "core/Modules.h"
#include "platform/engine/Time.h"
#include "platform/render/Particles.h"

namespace {

// Every particle system of the effect's object and of its children, depth first.
template <class Visit>
void ForEachSystem(engine::GameObject& object, Visit visit) {
    for (const auto& component : object.components())
        if (auto* system = dynamic_cast<render::ParticleSystem*>(component.get());
            system && !system->IsDestroyed())
            visit(*system);
    for (engine::GameObject* child : object.transform().children())
        ForEachSystem(*child, visit);
}

}  // namespace

float PlayParticle::DensityOfEffectsLevel(int reducedEffect) {
    if (reducedEffect >= 2) return 0.35f;
    if (reducedEffect == 1) return 0.65f;
    return 1.0f;
}

bool PlayParticle::IsPlay() const {
    return engine::Time::time < endTime_;
}

void PlayParticle::Play(bool isCoins) {
    Modules::PlayAudioClipFree(audioPlay, isCoins);
    PlaySystems();
}

// Restarting a burst that is still running starts it from the beginning, as a particle system does.
void PlayParticle::PlaySystems() {
    // This end time is all that IsPlay looks at, so an effect with density 0 still counts as
    // playing for its full duration.
    endTime_ = engine::Time::time + double(duration);
    if (atMainCharacter)
        if (engine::GameObject* hero = Modules::mainCharacter.get())
            transform().SetPosition(hero->transform().position());
    const float density =
        fillsScreen && Modules::ReducedMotion() ? 0.0f : DensityOfEffectsLevel(Modules::reducedEffect);
    // The density is set before Play so that the burst starts with it.
    ForEachSystem(gameObject(), [density](render::ParticleSystem& system) {
        system.density = density;
        system.Play();
    });
}

void PlayParticle::Stop() {
    // Game time does not run below zero, so IsPlay turns false at once.
    endTime_ = -1;
    ForEachSystem(gameObject(), [](render::ParticleSystem& system) { system.Stop(); });
}
