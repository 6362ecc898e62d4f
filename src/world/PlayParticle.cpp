#include "world/PlayParticle.h"

#include "core/Modules.h"
#include "platform/engine/Time.h"

bool PlayParticle::IsPlay() const {
    return engine::Time::time < endTime_;
}

void PlayParticle::Play(bool isCoins) {
    Modules::PlayAudioClipFree(audioPlay, isCoins);
    PlaySystems();
}

// Restarting a burst that is still running starts it from the beginning, as a particle system does.
void PlayParticle::PlaySystems() {
    endTime_ = engine::Time::time + double(duration);
}

void PlayParticle::Stop() {
    endTime_ = -1;
}
