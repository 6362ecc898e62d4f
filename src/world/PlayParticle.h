// One pooled effect: its particle burst and the sound that goes with it. The pools on the
// pickup generator pick the first effect that is not playing, move it and play it again.
#pragma once

#include "core/SceneTypes.h"
#include "platform/engine/Behaviour.h"

class PlayParticle : public engine::BehaviourT<PlayParticle> {
public:
    audio::ClipPtr audioPlay;  // optional
    float duration = 1.0f;     // seconds the burst lasts, game time

    // True while the last burst is still running.
    bool IsPlay() const;
    // The burst and its sound; coin sounds climb in pitch through the shared sound channels.
    void Play(bool isCoins);
    // The burst alone (the coin reveal has no sound of its own).
    void PlaySystems();
    void Stop();

private:
    double endTime_ = -1;
};
